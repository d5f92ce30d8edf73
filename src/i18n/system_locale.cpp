/*
 * Takes the first of the system's interface languages, or the system locale's own name when that
 * list is empty.
 */
#include "i18n/system_locale.h"

#include <QLocale>
#include <QStringList>

namespace rurevuru {

QString QtSystemLocale::preferredLocaleName() const
{
    const QLocale system = QLocale::system();
    const QStringList languages = system.uiLanguages();
    return languages.isEmpty() ? system.name() : languages.first();
}

} // namespace rurevuru
