/*
 * Holds the list of selectable languages and settles which one a stored preference means.
 * Validation and resolving both go through that one list, so a new entry is accepted by both at
 * once.
 */
#include "i18n/app_locale.h"

#include "i18n/system_locale.h"

#include <QRegularExpression>

namespace rurevuru {
namespace {

bool isAppLocaleCode(const QString& code)
{
    for (const AppLocale& locale : appLocales())
        if (locale.code == code)
            return true;
    return false;
}

} // namespace

const std::vector<AppLocale>& appLocales()
{
    // The order is also the column order of the sign-in text table, so a language added or moved
    // here needs the same change there.
    static const std::vector<AppLocale> locales{
        {"en", "English", "English"},       {"es", "Español", "Spanish"}, {"fr", "Français", "French"},
        {"zh", "中文", "Mandarin Chinese"}, {"hi", "हिन्दी", "Hindi"},     {"th", "ไทย", "Thai"},
    };
    return locales;
}

bool isValidLocalePreference(const QString& preference)
{
    return preference == QLatin1String("auto") || isAppLocaleCode(preference);
}

QString resolveAppLocale(const QString& preference, const SystemLocale& system)
{
    if (preference == QLatin1String("auto")) {
        // Only the language matters: "zh-Hant-TW" and "zh_CN" both read as "zh".
        static const QRegularExpression separator(QStringLiteral("[-_.@]"));
        // Lower case because codes are compared exactly: "FR-ca" gives "fr", while "pt-BR" gives
        // "pt", which is not listed and ends as "en".
        const QString language = system.preferredLocaleName().section(separator, 0, 0).toLower();
        return isAppLocaleCode(language) ? language : QStringLiteral("en");
    }
    if (isAppLocaleCode(preference))
        return preference;
    return QStringLiteral("en");
}

} // namespace rurevuru
