/*
 * Checks how a list of timestamps becomes a calendar grid of 53 Sunday-based weeks, with a level,
 * a tooltip and month labels. Each test hands fromDates() a fixed today, so results do not depend
 * on the day the tests run. Timestamps are counted by local date, the busiest date sets the scale
 * for the levels, and days after today stay blank. The time zone tests set the zone before they
 * build the grid, since the local dates are worked out from it.
 */
#include "support/scoped_time_zone.h"
#include "widgets/heatmap_grid.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace rurevuru {
namespace {

// Used for a count of exactly one; zero and larger counts take the plural.
const QString kNoun = QStringLiteral("campaign update");
const QString kPlural = QStringLiteral("campaign updates");

// Gives a time in the current local zone. Noon is the default because it is well away from
// midnight, where a shift of an hour could change the date.
QDateTime localAt(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// The pointer leads into the grid and is valid only as long as the grid lives. It is null for a
// date outside the 53 weeks, so tests that dereference it directly must ask for a date inside
// them.
const HeatmapDay* findDay(const HeatmapGrid& grid, const QDate& date)
{
    for (const auto& week : grid.weeks)
        for (const HeatmapDay& day : week)
            if (day.date == date)
                return &day;
    return nullptr;
}

using test::ScopedTimeZone;

TEST(HeatmapGrid, ShapeEndsWithTheCurrentWeek)
{
    struct Case
    {
        QDate today;
        int futureInLastColumn;
    };
    // 2026-03-01 is a Sunday, 2026-03-07 a Saturday, 2026-03-04 a Wednesday.
    const Case cases[] = {{QDate(2026, 3, 1), 6}, {QDate(2026, 3, 7), 0}, {QDate(2026, 3, 4), 3}};
    // The last column holds today's whole week, so a Sunday leaves six future days, a Wednesday
    // three and a Saturday none.
    for (const Case& c : cases) {
        const HeatmapGrid grid = HeatmapGrid::fromDates({}, kNoun, kPlural, c.today);
        ASSERT_EQ(grid.weeks.size(), 53);
        EXPECT_EQ(grid.weeks.first()[0].date.dayOfWeek(), 7) << "columns start on Sunday";
        const auto& last = grid.weeks.last();
        int future = 0;
        bool sawToday = false;
        for (const HeatmapDay& day : last) {
            future += day.future ? 1 : 0;
            sawToday = sawToday || day.date == c.today;
        }
        EXPECT_TRUE(sawToday) << c.today.toString().toStdString();
        EXPECT_EQ(future, c.futureInLastColumn) << c.today.toString().toStdString();
        // The first column starts 52 weeks before the last: 52 * 7 = 364 days.
        EXPECT_EQ(grid.weeks.first()[0].date, last[0].date.addDays(-364));
        int pastDays = 0;
        for (const auto& week : grid.weeks)
            for (const HeatmapDay& day : week)
                pastDays += day.future ? 0 : 1;
        // 53 * 7 = 371 cells in all; for the Wednesday case 368 of them are not in the future.
        EXPECT_EQ(pastDays, 371 - c.futureInLastColumn);
    }
}

TEST(HeatmapGrid, NoDatesGivesEmptyLevelsAndZeroTooltips)
{
    const HeatmapGrid grid = HeatmapGrid::fromDates({}, kNoun, kPlural, QDate(2026, 1, 7));
    EXPECT_EQ(grid.total, 0);
    for (const auto& week : grid.weeks) {
        for (const HeatmapDay& day : week) {
            EXPECT_EQ(day.level, 0);
            // Future days have no tooltip at all, while a past day without events still says zero.
            if (day.future)
                EXPECT_TRUE(grid.tooltip(day).isEmpty());
            else
                EXPECT_TRUE(grid.tooltip(day).startsWith(QStringLiteral("0 campaign updates on ")));
        }
    }
    EXPECT_EQ(grid.tooltip(*findDay(grid, QDate(2026, 1, 5))),
              QStringLiteral("0 campaign updates on Jan 5, 2026"));
}

TEST(HeatmapGrid, LevelsFollowTheBusiestDay)
{
    struct Case
    {
        int count;
        int busiest;
        int level;
    };
    // The level is the quarter of the busiest count that a day reaches, with exact quarters
    // falling to the lower level: 2 of 8 gives 1, 3 of 8 gives 2, 6 of 8 gives 3, 7 of 8 gives 4.
    // Zero is level 0. A busiest count of 1 or less gives level 1 to a single event, though 1 of 1
    // would otherwise be the darkest.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 1}, {1, 4, 1}, {2, 4, 2}, {3, 4, 3},
                          {4, 4, 4}, {2, 8, 1}, {3, 8, 2}, {6, 8, 3}, {7, 8, 4}, {0, 8, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(HeatmapGrid::levelFor(c.count, c.busiest), c.level) << c.count << "/" << c.busiest;
}

TEST(HeatmapGrid, CountsTotalsAndTooltips)
{
    const QDate today(2026, 1, 7);
    QList<QDateTime> dates;
    for (int i = 0; i < 3; ++i)
        dates << localAt(2026, 1, 5, 9 + i);
    dates << localAt(2026, 1, 6) << localAt(2025, 12, 24) << localAt(2025, 12, 24, 18);
    const HeatmapGrid grid = HeatmapGrid::fromDates(dates, kNoun, kPlural, today);
    // 3 on 5 January, 1 on 6 January and 2 on 24 December.
    EXPECT_EQ(grid.total, 6);
    EXPECT_EQ(grid.tooltip(*findDay(grid, QDate(2026, 1, 5))),
              QStringLiteral("3 campaign updates on Jan 5, 2026"));
    EXPECT_EQ(findDay(grid, QDate(2026, 1, 5))->level, 4);
    EXPECT_EQ(grid.tooltip(*findDay(grid, QDate(2026, 1, 6))),
              QStringLiteral("1 campaign update on Jan 6, 2026"));
    EXPECT_EQ(findDay(grid, QDate(2026, 1, 6))->level, 2); // 1/3 of the busiest day
    EXPECT_EQ(grid.tooltip(*findDay(grid, QDate(2025, 12, 24))),
              QStringLiteral("2 campaign updates on Dec 24, 2025"));
}

TEST(HeatmapGrid, SingleEventIsTheLightestLevel)
{
    // The only event is also the busiest day, so without the special case for a maximum of one it
    // would get level 4.
    const HeatmapGrid grid = HeatmapGrid::fromDates({localAt(2026, 1, 2)}, kNoun, kPlural, QDate(2026, 1, 7));
    EXPECT_EQ(findDay(grid, QDate(2026, 1, 2))->level, 1);
    EXPECT_EQ(grid.total, 1);
}

TEST(HeatmapGrid, EventsOutsideTheGridStillSetTheBusiestDay)
{
    const QDate today(2026, 1, 7); // Wednesday
    QList<QDateTime> dates;
    // Eight events go on each of two dates, at hours 0 to 7, so that the maximum is 8 although
    // neither date counts towards the total. Without them the busiest day would have 2 events and
    // 3 January would reach level 4.
    for (int i = 0; i < 8; ++i) {
        dates << localAt(2024, 6, 1, i); // long before the first column
        dates << localAt(2026, 1, 9, i); // later this week: a future day
    }
    dates << localAt(2026, 1, 2) << localAt(2026, 1, 3) << localAt(2026, 1, 3, 15);
    const HeatmapGrid grid = HeatmapGrid::fromDates(dates, kNoun, kPlural, today);
    EXPECT_EQ(grid.total, 3);
    EXPECT_EQ(findDay(grid, QDate(2026, 1, 2))->level, 1); // 1 of 8
    EXPECT_EQ(findDay(grid, QDate(2026, 1, 3))->level, 1); // 2 of 8, exactly a quarter
    // The future day has a cell in the last column, but its eight events show neither as a level
    // nor as a tooltip.
    const HeatmapDay* future = findDay(grid, QDate(2026, 1, 9));
    ASSERT_NE(future, nullptr);
    EXPECT_TRUE(future->future);
    EXPECT_EQ(future->level, 0);
    EXPECT_TRUE(grid.tooltip(*future).isEmpty());
}

TEST(HeatmapGrid, MonthLabelsMarkTheFirstColumnAndEachNewMonth)
{
    const HeatmapGrid grid = HeatmapGrid::fromDates({}, kNoun, kPlural, QDate(2026, 3, 4));
    ASSERT_FALSE(grid.months.isEmpty());
    EXPECT_EQ(grid.months.first().column, 0);
    // First Sunday is 2025-03-02; the Sundays of the next months follow in order.
    EXPECT_EQ(grid.months.first().name, QStringLiteral("Mar"));
    QStringList names;
    for (const HeatmapMonthLabel& label : grid.months) {
        // A column is named after the month of its Sunday. The week of 30 March 2025 also holds 1
        // April but still counts as March, so the April label waits for column 5.
        const QDate sunday = grid.weeks[label.column][0].date;
        EXPECT_EQ(QLocale(QLocale::English, QLocale::UnitedStates).toString(sunday, "MMM"), label.name);
        names << label.name;
    }
    // March appears at both ends, as the last column's Sunday is 1 March 2026, a year after the
    // first.
    EXPECT_EQ(names.join(' '), QStringLiteral("Mar Apr May Jun Jul Aug Sep Oct Nov Dec Jan Feb Mar"));
    EXPECT_EQ(grid.months.last().column, 52);
    EXPECT_EQ(grid.months[1].column, 5); // 2025-04-06
}

TEST(HeatmapGrid, UtcTimesCountOnTheirLocalDate)
{
    ScopedTimeZone zone("America/New_York");
    const QDateTime utc(QDate(2026, 1, 5), QTime(23, 30), Qt::UTC);            // 18:30 on the 5th in New York
    const QDateTime utcAfterMidnight(QDate(2026, 1, 6), QTime(3, 0), Qt::UTC); // 22:00 on the 5th
    const HeatmapGrid grid =
        HeatmapGrid::fromDates({utc, utcAfterMidnight}, kNoun, kPlural, QDate(2026, 1, 7));
    EXPECT_EQ(grid.tooltip(*findDay(grid, QDate(2026, 1, 5))),
              QStringLiteral("2 campaign updates on Jan 5, 2026"));
    EXPECT_EQ(grid.tooltip(*findDay(grid, QDate(2026, 1, 6))),
              QStringLiteral("0 campaign updates on Jan 6, 2026"));

    // The same instant now falls on another date: 23:30 UTC is nine hours earlier than the clock
    // in Tokyo. This zone is set on top of the first one, and the two objects are destroyed in
    // reverse order at the end of the test.
    ScopedTimeZone tokyo("Asia/Tokyo");
    const HeatmapGrid east =
        HeatmapGrid::fromDates({utc}, kNoun, kPlural, QDate(2026, 1, 7)); // 08:30 on the 6th
    EXPECT_EQ(findDay(east, QDate(2026, 1, 6))->level, 1);
    EXPECT_EQ(findDay(east, QDate(2026, 1, 5))->level, 0);
}

TEST(HeatmapGrid, DaylightSavingWeeksKeepOneCellPerDate)
{
    ScopedTimeZone zone("Europe/Berlin");
    // Spring forward on 2025-03-30, fall back on 2025-10-26; both inside the grid.
    const QList<QDateTime> dates = {localAt(2025, 3, 30, 0), localAt(2025, 3, 30, 23),
                                    localAt(2025, 10, 26, 0), localAt(2025, 10, 26, 23)};
    const HeatmapGrid grid = HeatmapGrid::fromDates(dates, kNoun, kPlural, QDate(2026, 1, 7));
    QDate expected = grid.weeks.first()[0].date;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    for (const auto& week : grid.weeks) {
        for (const HeatmapDay& day : week) {
            // Walks all cells in order and expects each date exactly once, so a skipped or
            // repeated day fails right where it happens.
            ASSERT_EQ(day.date, expected);
            if (!day.future) {
                EXPECT_TRUE(grid.tooltip(day).endsWith(us.toString(day.date, "MMM d, yyyy")));
            }
            expected = expected.addDays(1);
        }
    }
    EXPECT_EQ(grid.tooltip(*findDay(grid, QDate(2025, 3, 30))),
              QStringLiteral("2 campaign updates on Mar 30, 2025"));
    EXPECT_EQ(grid.tooltip(*findDay(grid, QDate(2025, 10, 26))),
              QStringLiteral("2 campaign updates on Oct 26, 2025"));
    // Nothing may spill from the late event on the 30th into the day after.
    EXPECT_EQ(findDay(grid, QDate(2025, 3, 31))->level, 0);
    EXPECT_EQ(grid.total, 4);
}

} // namespace
} // namespace rurevuru
