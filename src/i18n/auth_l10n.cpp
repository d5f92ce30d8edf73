/*
 * Turns the text table, one row per text and one column per language, into one complete set per
 * language code, built once on first use.
 */
#include "i18n/auth_l10n.h"

#include "i18n/app_locale.h"
#include "i18n/auth_l10n_table.h"

namespace rurevuru {

const QMap<QString, AuthL10n>& authL10nByLanguage()
{
    static const QMap<QString, AuthL10n> sets = [] {
        QMap<QString, AuthL10n> map;
        const auto& locales = appLocales();
        for (std::size_t column = 0; column < locales.size(); ++column) {
            AuthL10n set;
            // Each row names its member by pointer, so a new text needs no change here.
            for (const AuthL10nRow& row : authL10nTable())
                set.*row.field = QString::fromUtf8(row.texts[column]);
            map.insert(locales[column].code, set);
        }
        return map;
    }();
    return sets;
}

const AuthL10n& AuthL10n::of(const QString& code)
{
    const auto& sets = authL10nByLanguage();
    auto it = sets.constFind(code);
    // Relies on "en" being among the app locales; the fallback is not checked.
    return it != sets.constEnd() ? *it : *sets.constFind(QStringLiteral("en"));
}

} // namespace rurevuru
