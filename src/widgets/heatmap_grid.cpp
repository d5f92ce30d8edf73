#include "widgets/heatmap_grid.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace rurevuru {

namespace {

const QLocale& usLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QDate localDateOf(const QDateTime& dateTime)
{
    return dateTime.timeSpec() == Qt::LocalTime ? dateTime.date() : dateTime.toLocalTime().date();
}

} // namespace

int HeatmapGrid::levelFor(int count, int busiest)
{
    if (count <= 0)
        return 0;
    if (busiest <= 1)
        return 1;
    const double ratio = static_cast<double>(count) / static_cast<double>(busiest);
    if (ratio <= 0.25)
        return 1;
    if (ratio <= 0.5)
        return 2;
    if (ratio <= 0.75)
        return 3;
    return 4;
}

HeatmapGrid HeatmapGrid::fromDates(const QList<QDateTime>& dates, const QString& noun,
                                   const QString& pluralNoun, const QDate& today)
{
    return fromCounts(countByDay(dates), noun, pluralNoun, today);
}

QHash<QDate, int> HeatmapGrid::countByDay(const QList<QDateTime>& dates)
{
    // Days are keyed by their calendar date.
    QHash<QDate, int> counts;
    for (const QDateTime& dateTime : dates) {
        if (dateTime.isValid())
            ++counts[localDateOf(dateTime)];
    }
    return counts;
}

HeatmapGrid HeatmapGrid::fromCounts(const QHash<QDate, int>& counts, const QString& noun,
                                    const QString& pluralNoun, const QDate& today)
{
    // The busiest day counts every date, also the ones outside the grid, so that an old
    // burst of activity still lightens the grid.
    int busiest = 0;
    for (const int count : counts)
        busiest = std::max(busiest, count);

    HeatmapGrid grid;
    grid.noun = noun;
    grid.pluralNoun = pluralNoun;
    // Sunday on or before today (Qt numbers Monday 1 ... Sunday 7), then 52 weeks back.
    const QDate currentSunday = today.addDays(-(today.dayOfWeek() % 7));
    const QDate first = currentSunday.addDays(-7 * (weekCount - 1));
    const QLocale& locale = usLocale();
    QString lastMonth;
    grid.weeks.reserve(weekCount);
    for (int w = 0; w < weekCount; ++w) {
        std::array<HeatmapDay, 7> week;
        for (int k = 0; k < 7; ++k) {
            HeatmapDay& day = week[static_cast<std::size_t>(k)];
            // Calendar-day steps: no clock arithmetic, so a daylight-saving change can neither
            // skip nor repeat a date.
            day.date = first.addDays(7 * w + k);
            day.future = day.date > today;
            const int count = day.future ? 0 : counts.value(day.date, 0);
            day.level = day.future ? 0 : levelFor(count, busiest);
            day.count = count;
            grid.total += count;
        }
        const HeatmapDay& sunday = week[0];
        const QString month = locale.toString(sunday.date, QStringLiteral("MMM"));
        if (month != lastMonth && !sunday.future) {
            grid.months.append({month, w});
            lastMonth = month;
        }
        grid.weeks.append(week);
    }
    return grid;
}

QString HeatmapGrid::tooltip(const HeatmapDay& day) const
{
    if (day.future)
        return {};
    return QStringLiteral("%1 %2 on %3")
        .arg(day.count)
        .arg(day.count == 1 ? noun : pluralNoun,
             usLocale().toString(day.date, QStringLiteral("MMM d, yyyy")));
}

} // namespace rurevuru
