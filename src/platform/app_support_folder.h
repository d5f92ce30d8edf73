#pragma once

#include <QString>

namespace rurevuru {

// The per-user application-support folder of the program.
class AppSupportFolder
{
public:
    virtual ~AppSupportFolder() = default;
    // An absolute path; empty when the platform offers none.
    virtual QString path() const = 0;
};

// QStandardPaths::GenericDataLocation plus "rurevuru".
class SystemAppSupportFolder final : public AppSupportFolder
{
public:
    QString path() const override;
};

} // namespace rurevuru
