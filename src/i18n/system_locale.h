#pragma once

#include <QString>

namespace rurevuru {

// The operating system's preferred locale, as a name such as "fr-CA", "zh_Hant_TW" or "pt".
class SystemLocale
{
public:
    virtual ~SystemLocale() = default;
    virtual QString preferredLocaleName() const = 0;
};

// The locale the user prefers for the interface, from QLocale::system().
class QtSystemLocale final : public SystemLocale
{
public:
    QString preferredLocaleName() const override;
};

} // namespace rurevuru
