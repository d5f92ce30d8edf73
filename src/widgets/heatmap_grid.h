#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace rurevuru {

// One day cell of the activity grid.
struct HeatmapDay
{
    QDate date;
    int level = 0; // 0 (nothing) to 4 (busiest)
    bool future = false;
    int count = 0;
};

struct HeatmapMonthLabel
{
    QString name; // abbreviated month name, US English
    int column = 0;
};

// A year of activity as 53 week columns (Sunday first), computed without widgets so that
// the grid can be checked on its own. The current date is passed in.
struct HeatmapGrid
{
    static constexpr int weekCount = 53;

    int total = 0;
    QList<std::array<HeatmapDay, 7>> weeks; // oldest first
    QList<HeatmapMonthLabel> months;        // in column order
    QString noun;
    QString pluralNoun;

    // What a day's cell says on hover ("3 sheet edits on Jan 5, 2026"); empty for a day to
    // come. Made when asked: a year of them cost more than the rest of the grid.
    QString tooltip(const HeatmapDay& day) const;

    static HeatmapGrid fromDates(const QList<QDateTime>& dates, const QString& noun,
                                 const QString& pluralNoun, const QDate& today);
    // How many of the dates fall on each local date; invalid ones count nowhere.
    static QHash<QDate, int> countByDay(const QList<QDateTime>& dates);
    // The same from how many events fell on each local date (dates with none may be left
    // out or counted 0).
    static HeatmapGrid fromCounts(const QHash<QDate, int>& counts, const QString& noun,
                                  const QString& pluralNoun, const QDate& today);

    // Level from a day's count and the busiest day's count.
    static int levelFor(int count, int busiest);
};

} // namespace rurevuru
