#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

class QWidget;

namespace rurevuru {

// The trimmed text, or an em dash when nothing is left: optional texts of table cells and
// stat cards pass through it.
QString dash(const QString& text);

// The date format of list pages, "MMM d, y" in US English whatever the interface language.
class PageDateFormat
{
public:
    QString format(const QDate& date) const;
    // The date of the moment in local time.
    QString format(const QDateTime& dateTime) const;
};

// The one shared list-page date formatter, made at its first use.
const PageDateFormat& pageDateFmt();

// The amber of favourite stars, by the brightness of the theme in force at the widget.
QColor favoriteTone(const QWidget* widget);

} // namespace rurevuru
