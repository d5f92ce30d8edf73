/*
 * Turns optional texts, dates and the theme's brightness into what pages show, keeping nothing
 * between calls but one locale and one formatter.
 */
#include "widgets/page_helpers.h"

#include "theme/extra_colors.h"
#include "theme/theme_controller.h"

#include <QLocale>

namespace rurevuru {

QString dash(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("\u2014") : trimmed;
}

QString PageDateFormat::format(const QDate& date) const
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(date, QStringLiteral("MMM d, yyyy"));
}

QString PageDateFormat::format(const QDateTime& dateTime) const
{
    // The zone is converted before the time is dropped: 23:30 UTC is already the next day at
    // UTC+2.
    return format(dateTime.toLocalTime().date());
}

const PageDateFormat& pageDateFmt()
{
    static const PageDateFormat formatter;
    return formatter;
}

QColor favoriteTone(const QWidget* widget)
{
    return ExtraColors::favorite(isDarkTheme(widget));
}

} // namespace rurevuru
