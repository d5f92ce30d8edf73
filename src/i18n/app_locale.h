#pragma once

#include <QString>
#include <vector>

namespace rurevuru {

class SystemLocale;

// One language the sign-in pages can speak.
struct AppLocale
{
    QString code;
    QString nativeName;
    QString englishName;
};

// The six selectable languages, in the order the switcher lists them.
const std::vector<AppLocale>& appLocales();

// True for "auto" and for exactly one of the six codes.
bool isValidLocalePreference(const QString& preference);

// The language code to use for a stored preference: "auto" follows the system's
// preferred language when it is one of the six; any other text that is not one of
// the codes gives "en".
QString resolveAppLocale(const QString& preference, const SystemLocale& system);

} // namespace rurevuru
