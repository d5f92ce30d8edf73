#include "features/settings/language_names_warmup.h"

#include "i18n/app_locale.h"
#include "theme/text_lines.h"
#include "theme/type_role.h"

#include <QFont>
#include <QFuture>
#include <QList>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

namespace rurevuru {

namespace {

QFuture<void>& warming()
{
    static QFuture<void> future;
    return future;
}

} // namespace

void warmLanguageNames()
{
    if (warming().isValid())
        return;
    QStringList names;
    for (const AppLocale& locale : appLocales())
        names.append(locale.nativeName);
    // The fonts of a choice card's title and subtitle, taken here: the roles are read on the
    // interface thread.
    const QList<QFont> fonts = {roleFont(TypeRole::Strong), roleFont(TypeRole::Detail)};
    warming() = QtConcurrent::run([names, fonts] {
        for (const QFont& font : fonts)
            for (const QString& name : names)
                breakTextLines(name, font, 480);
    });
}

bool languageNamesWarm()
{
    return !warming().isValid() || warming().isFinished();
}

} // namespace rurevuru
