/*
 * Checks the rules behind the characters list: the order of rows, the text of the class cell and
 * the heatmap of sheet edits. For the heatmap, characters and a clock go into HeatmapData, which
 * yields local dates and today, and HeatmapGrid arranges those into weeks with totals and levels.
 * Local dates depend on the time zone, so each heatmap test sets the zone before it builds any
 * data. The fake clock fixes today, and with it the days that the grid covers.
 */
#include "data/json/json_util.h"
#include "features/characters/list/characters_screen.h"
#include "features/characters/list/heatmap_data.h"
#include "support/fake_seams.h"
#include "support/scoped_time_zone.h"
#include "widgets/heatmap_grid.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The parse result is dereferenced without a check, so the literals must be valid times.
Timestamp at(const char* iso)
{
    return *Timestamp::parse(QString::fromLatin1(iso));
}

// The name doubles as the uuid, so characters in one list need different names to stay distinct.
Character listedCharacter(const QString& name, const char* created, const char* updated, bool favorite = false,
                    const QString& sheetJson = QStringLiteral("{}"))
{
    Character c;
    c.uuid = name;
    c.name = name;
    c.createdAt = at(created);
    c.updatedAt = at(updated);
    c.isFavorite = favorite;
    c.sheetJson = sheetJson;
    return c;
}

QStringList namesOf(const std::vector<Character>& characters)
{
    QStringList names;
    for (const Character& c : characters)
        names << c.name;
    return names;
}

// The count the grid shows for a local date; -1 when the date is not in the grid.
int countOn(const HeatmapGrid& grid, const QDate& date)
{
    for (const auto& week : grid.weeks) {
        for (const HeatmapDay& day : week) {
            // The count is read from the first word of the tooltip. Text that does not begin with
            // a number, or no text at all, converts to 0, so 0 means a day in the grid without
            // edits, unlike -1.
            if (day.date == date)
                return grid.tooltip(day).section(QLatin1Char(' '), 0, 0).toInt();
        }
    }
    return -1;
}

HeatmapGrid gridOf(const std::vector<Character>& characters, const Clock& clock)
{
    const HeatmapData data = HeatmapData::fromCharacters(characters, clock);
    // The grid ends at the today found by HeatmapData, so dates and grid rest on the same reading
    // of the clock.
    return HeatmapGrid::fromDates(data.dates, QStringLiteral("sheet edit"), QStringLiteral("sheet edits"),
                                  data.today);
}

TEST(CharactersListRules, FavouritesFirstThenTheLatestChange)
{
    // "new" has the latest change of all, in June, yet follows both favourites: the flag is
    // compared first, and the time only decides within each group.
    const std::vector<Character> order = CharactersScreen::displayOrder({
        listedCharacter("old", "2024-01-01T00:00:00Z", "2024-03-01T00:00:00Z"),
        listedCharacter("old favourite", "2024-01-01T00:00:00Z", "2024-02-01T00:00:00Z", true),
        listedCharacter("new", "2024-01-01T00:00:00Z", "2024-06-01T00:00:00Z"),
        listedCharacter("new favourite", "2024-01-01T00:00:00Z", "2024-05-01T00:00:00Z", true),
    });
    EXPECT_EQ(namesOf(order), (QStringList{"new favourite", "old favourite", "new", "old"}));
}

TEST(CharactersListRules, ClassCellJoinsTheNamesOnly)
{
    EXPECT_EQ(CharactersScreen::classText({}), QString::fromUtf8("—"));
    EXPECT_EQ(CharactersScreen::classText({{QStringLiteral("Fighter"), 3}, {QStringLiteral("Wizard"), 2}}),
              QStringLiteral("Fighter / Wizard"));
    // A name of only spaces counts as no name, so the cell shows the same dash as a character
    // without classes.
    EXPECT_EQ(CharactersScreen::classText({{QStringLiteral("  "), 3}}), QString::fromUtf8("—"));
}

TEST(CharactersListRules, HeatmapCountsRowTimesAndReadableChangelogEntries)
{
    test::ScopedTimeZone zone("UTC");
    test::FakeClock clock; // 1 January 2025, a Wednesday
    struct Case
    {
        const char* what;
        Character character;
        std::vector<std::pair<QDate, int>> counts;
    };
    // An entry with an unreadable or null "at" is not rescued by its "created_at"; that key is
    // read only when "at" is absent. The number 20241223 is taken as text and read as a date.
    const QString changelog = QStringLiteral(
        R"({"changelog": [
            {"at": "2024-12-20T10:00:00Z"},
            {"created_at": "2024-12-21T10:00:00Z"},
            {"at": "not a time", "created_at": "2024-12-22T10:00:00Z"},
            {"summary": "no time at all"},
            {"at": 20241223},
            {"at": null, "created_at": "2024-12-24T10:00:00Z"}
        ]})");
    // A zero in the expected counts is a check too: countOn would give -1 for a date outside the
    // grid, so 0 shows that the day is there and the entry was skipped.
    const Case cases[] = {
        {"created and saved the same day",
         listedCharacter("a", "2024-12-10T08:00:00Z", "2024-12-10T22:00:00Z"),
         {{QDate(2024, 12, 10), 1}}},
        {"saved on a later day",
         listedCharacter("b", "2024-12-10T08:00:00Z", "2024-12-11T08:00:00Z"),
         {{QDate(2024, 12, 10), 1}, {QDate(2024, 12, 11), 1}}},
        {"changelog: at, else created_at (a null at is no missing one); unreadable and missing times "
         "skipped; numbers read as text",
         listedCharacter("c", "2024-12-01T08:00:00Z", "2024-12-01T09:00:00Z", false, changelog),
         {{QDate(2024, 12, 20), 1},
          {QDate(2024, 12, 21), 1},
          {QDate(2024, 12, 22), 0},
          {QDate(2024, 12, 23), 1},
          {QDate(2024, 12, 24), 0}}},
        {"an unreadable sheet counts its row times only",
         listedCharacter("d", "2024-12-05T08:00:00Z", "2024-12-06T08:00:00Z", false, QStringLiteral("{not json")),
         {{QDate(2024, 12, 5), 1}, {QDate(2024, 12, 6), 1}}},
    };
    for (const Case& c : cases) {
        const HeatmapGrid grid = gridOf({c.character}, clock);
        for (const auto& [date, count] : c.counts)
            EXPECT_EQ(countOn(grid, date), count) << c.what << " on " << date.toString().toStdString();
    }
    // The compact date form ("20241223") reads as a date too; the bad one counts nothing.
    const HeatmapGrid all = gridOf({cases[2].character}, clock);
    // One for 1 December, where creation and saving fall on the same day and count once, and one
    // each for 20, 21 and 23 December.
    EXPECT_EQ(all.total, 4);
}

TEST(CharactersListRules, HeatmapTodayComesFromTheClockAndBusyDaysOutsideTheWindowCount)
{
    test::ScopedTimeZone zone("UTC");
    test::FakeClock clock;
    // Four edits on one day two years ago, one inside the window: the one is a low level.
    const QString busy = QStringLiteral(R"({"changelog": [
        {"at": "2023-01-02T10:00:00Z"}, {"at": "2023-01-02T11:00:00Z"}, {"at": "2023-01-02T12:00:00Z"}]})");
    const HeatmapData data = HeatmapData::fromCharacters(
        {listedCharacter("old", "2023-01-02T09:00:00Z", "2024-12-30T09:00:00Z", false, busy)}, clock);
    EXPECT_EQ(data.today, QDate(2025, 1, 1));
    // Creation, three changelog entries and the later save make five. Dates are not merged by day,
    // so the busy day keeps all four of its edits.
    EXPECT_EQ(data.dates.size(), 5);
    const HeatmapGrid grid =
        gridOf({listedCharacter("old", "2023-01-02T09:00:00Z", "2024-12-30T09:00:00Z", false, busy)}, clock);
    // The total takes only days inside the window, so the four edits of 2023 are missing here
    // although they still set the maximum for the levels.
    EXPECT_EQ(grid.total, 1);
    for (const auto& week : grid.weeks) {
        for (const HeatmapDay& day : week) {
            if (day.date == QDate(2024, 12, 30)) {
                // One edit is measured against the busiest day of four. Had the maximum been taken
                // from the window alone, this day would itself have been the busiest.
                EXPECT_EQ(day.level, 1);
            }
        }
    }
}

TEST(CharactersListRules, HeatmapDatesAfterTodayOnlyRaiseTheMaximum)
{
    test::ScopedTimeZone zone("UTC");
    test::FakeClock clock; // Wednesday 1 January 2025
    // A clock set back: four edits tomorrow, one today.
    const QString ahead = QStringLiteral(R"({"changelog": [
        {"at": "2025-01-02T10:00:00Z"}, {"at": "2025-01-02T11:00:00Z"}, {"at": "2025-01-02T12:00:00Z"}]})");
    const HeatmapGrid grid =
        gridOf({listedCharacter("ahead", "2025-01-01T09:00:00Z", "2025-01-02T09:00:00Z", false, ahead)}, clock);
    // The save and the three changelog entries fall on 2 January, after today, and stay out of the
    // total.
    EXPECT_EQ(grid.total, 1);
    const auto& lastWeek = grid.weeks.last();
    // Weeks run from Sunday to Saturday, so index 3 is Wednesday and indexes 4 to 6 are the days
    // still to come. These have no level and no tooltip, even where edits are dated on them.
    EXPECT_EQ(lastWeek[3].date, QDate(2025, 1, 1));
    EXPECT_EQ(lastWeek[3].level, 1) << "one edit against a busiest day of four";
    for (int k = 4; k < 7; ++k) {
        EXPECT_TRUE(lastWeek[std::size_t(k)].future);
        EXPECT_EQ(lastWeek[std::size_t(k)].level, 0);
        EXPECT_TRUE(grid.tooltip(lastWeek[std::size_t(k)]).isEmpty());
    }
}

TEST(CharactersListRules, HeatmapCountsOnTheLocalDateAcrossDaylightSaving)
{
    // New York: summer time began on 10 March 2024 and ended on 3 November 2024.
    test::ScopedTimeZone zone("America/New_York");
    test::FakeClock clock; // 07:00 on 1 January 2025 in New York
    // In UTC both times fall on 3 November and would count as a single day; only the conversion to
    // local dates splits them.
    const Character late = listedCharacter("late", "2024-11-03T03:30:00Z", "2024-11-03T05:30:00Z");
    const HeatmapGrid grid = gridOf({late}, clock);
    // 23:30 EDT on 2 November and 00:30 EST on 3 November: two local days.
    EXPECT_EQ(countOn(grid, QDate(2024, 11, 2)), 1);
    EXPECT_EQ(countOn(grid, QDate(2024, 11, 3)), 1);
    // Every calendar date appears once in the grid, the change of clocks included.
    QSet<QDate> seen;
    QDate previous;
    for (const auto& week : grid.weeks) {
        for (const HeatmapDay& day : week) {
            EXPECT_FALSE(seen.contains(day.date));
            // The first day has nothing before it. From then on the step must be exactly one
            // calendar day, which catches both a repeated and a skipped date, as could happen if
            // days were stepped by 24 hours across a change of clocks.
            if (previous.isValid()) {
                EXPECT_EQ(previous.daysTo(day.date), 1);
            }
            seen.insert(day.date);
            previous = day.date;
        }
    }
    // 53 full weeks of seven days, the future days of the last week included.
    EXPECT_EQ(seen.size(), 371);
}

} // namespace
} // namespace rurevuru
