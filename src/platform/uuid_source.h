#pragma once

#include <QString>

namespace rurevuru {

// Called from the interface thread and from a worker (an account pull's apply): an
// implementation is safe to call from any thread.
class UuidSource
{
public:
    virtual ~UuidSource() = default;
    // A random (version 4) UUID in its lower-case text form without braces.
    virtual QString newUuid() = 0;
};

class SystemUuidSource final : public UuidSource
{
public:
    QString newUuid() override;
};

} // namespace rurevuru
