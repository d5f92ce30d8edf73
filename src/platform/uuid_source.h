#pragma once

#include <QString>

namespace rurevuru {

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
