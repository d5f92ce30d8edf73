/*
 * Tests the calendar's rules without a window: event colours, the month grid, which day an event
 * falls on, the scope filter, the list of upcoming events and the times an event form produces.
 * Most event tests build sessions with event(), pass them to dayMap or upcoming, and compare the
 * identifiers of what comes back through uuidsOf. Those results are pointers to sessions, so the
 * sessions have to stay in place while a result is read. Tests whose outcome depends on local time
 * set a time zone first, before they parse or convert any start.
 */
#include "features/calendar/calendar_screen_state.h"
#include "features/calendar/event_form_state.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The identifier doubles as the title, which keeps failures readable. A start that does not parse,
// such as "next friday", is kept as text in startsAtUnparsed while startsAt stays at its default.
// Without a campaign the event counts as personal.
CalendarSession event(const QString& uuid, const QString& startsAt,
                      std::optional<QString> campaign = std::nullopt)
{
    CalendarSession session;
    session.uuid = uuid;
    session.title = uuid;
    if (const std::optional<Timestamp> start = Timestamp::parse(startsAt))
        session.startsAt = *start;
    else
        session.startsAtUnparsed = startsAt;
    session.campaignUuid = std::move(campaign);
    return session;
}

// Keeps the order of the sessions, so a comparison with the result also checks sorting. A day
// without events gives an empty list.
QStringList uuidsOf(const std::vector<const CalendarSession*>& sessions)
{
    QStringList uuids;
    for (const CalendarSession* session : sessions)
        uuids << session->uuid;
    return uuids;
}

// The expected index in each row equals the hash modulo 6: for "abc", 756227931 leaves 3. Changing
// the hash or the number of colours would give existing campaigns a different colour.
TEST(CalendarRules, ToneHashesOneCodeUnitAtATime)
{
    struct Case
    {
        QString text;
        // Unsigned and 32 bits wide; the expected values are written with a u suffix to match.
        quint32 hash;
        int index;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), 756227931u, 3},
        {QString(), 1u, 1},
        {QStringLiteral("00000000-0000-4000-8000-000000000000"), 269909830u, 4},
        // One character outside the basic plane: two code units, each hashed.
        {QString::fromUtf8("\xF0\x9F\x98\x80"), 472421242u, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calendarTone::hash(c.text), c.hash) << c.text.toStdString();
        EXPECT_EQ(calendarTone::index(c.text), c.index) << c.text.toStdString();
    }
    EXPECT_EQ(tone(QStringLiteral("abc")), QColor::fromRgba(0xFFB45309));
    EXPECT_EQ(tone(QString()), QColor::fromRgba(0xFF1D4ED8));
    EXPECT_EQ(tone(QStringLiteral("00000000-0000-4000-8000-000000000000")), QColor::fromRgba(0xFF6D28D9));
    // An event without a campaign has a neutral grey of its own, unlike the colours expected for
    // text above.
    EXPECT_EQ(tone(std::nullopt), QColor::fromRgba(0xFF737373));
}

// The grid has six weeks of seven days whatever the month, so the last cell is 41 days after the
// first. March 2025 begins on a Saturday, so the grid starts six days earlier on 23 February and
// ends on 5 April. February 2015 would fit in four weeks, yet its grid still runs on to 14 March.
TEST(CalendarRules, MonthGridStartsOnTheSundayOnOrBeforeTheFirst)
{
    struct Case
    {
        QDate month;
        QDate first; // the grid's first cell
        int ownDays; // cells of the shown month
        QDate last;  // the grid's last cell
    };
    const Case cases[] = {
        {QDate(2025, 6, 1), QDate(2025, 6, 1), 30, QDate(2025, 7, 12)},   // the 1st is a Sunday
        {QDate(2025, 3, 1), QDate(2025, 2, 23), 31, QDate(2025, 4, 5)},   // a Saturday: six days before
        {QDate(2015, 2, 1), QDate(2015, 2, 1), 28, QDate(2015, 3, 14)},   // 28 days from a Sunday
        {QDate(2026, 1, 15), QDate(2025, 12, 28), 31, QDate(2026, 2, 7)}, // any day names its month
    };
    for (const Case& c : cases) {
        const CalendarScreenState::Grid grid = CalendarScreenState::monthGrid(c.month);
        EXPECT_EQ(grid.front().front(), c.first) << c.month.toString().toStdString();
        EXPECT_EQ(grid.back().back(), c.last) << c.month.toString().toStdString();
        int own = 0;
        // Runs on across the week boundaries, so a day missing or repeated between two rows fails
        // as well as one inside a row.
        QDate expected = c.first;
        for (const auto& week : grid) {
            // Qt numbers the days from Monday as 1 to Sunday as 7.
            EXPECT_EQ(week.front().dayOfWeek(), 7);
            for (const QDate& date : week) {
                EXPECT_EQ(date, expected);
                expected = expected.addDays(1);
                // The month number alone is enough, since 42 days cannot reach the same month of
                // another year.
                own += date.month() == c.month.month() ? 1 : 0;
            }
        }
        EXPECT_EQ(own, c.ownDays);
    }
}

// In this zone 26 October 2025 lasts 25 hours. Stepping 24 hours from its midnight would arrive at
// 23:00 on the same date and show it twice, so the cells have to advance by calendar date.
TEST(CalendarRules, AClockChangeNeitherRepeatsNorSkipsADay)
{
    test::ScopedTimeZone zone("Europe/Berlin"); // summer time ends on 26 October 2025
    const CalendarScreenState::Grid grid = CalendarScreenState::monthGrid(QDate(2025, 10, 1));
    // A set drops repeats, so a size of 42 means that the cells hold 42 different dates.
    QSet<QDate> seen;
    for (const auto& week : grid) {
        for (const QDate& date : week)
            seen.insert(date);
    }
    EXPECT_EQ(seen.size(), 42);
    // The grid begins on 28 September, and the fifth row starts 28 days later, on the day of the
    // change itself.
    EXPECT_EQ(grid[4][0], QDate(2025, 10, 26));
    EXPECT_EQ(grid[4][1], QDate(2025, 10, 27));

    // An evening event on either side of the change lands on its own date.
    const std::vector<CalendarSession> sessions{
        event(QStringLiteral("before"), QStringLiteral("2025-10-25T23:30:00")),
        event(QStringLiteral("after"), QStringLiteral("2025-10-26T23:30:00"))};
    // The first and last cells of the grid bound the range of days, so events shown in the
    // neighbouring months' cells are included.
    const auto days = dayMap(sessions, QStringLiteral("all"), grid.front().front(), grid.back().back());
    EXPECT_EQ(uuidsOf(days.value(QDate(2025, 10, 25))), QStringList{QStringLiteral("before")});
    EXPECT_EQ(uuidsOf(days.value(QDate(2025, 10, 26))), QStringList{QStringLiteral("after")});
}

TEST(CalendarRules, AnEventLandsOnTheLocalDateOfItsStart)
{
    // The sign in these zone names is reversed: "Etc/GMT-1" is UTC+1.
    test::ScopedTimeZone zone("Etc/GMT-1"); // one hour east of UTC
    // A start ending in Z is UTC, so 23:30 becomes 00:30 on 8 March here. The second start has no
    // zone and is read as local time, so it stays on 7 March.
    const std::vector<CalendarSession> sessions{
        event(QStringLiteral("late"), QStringLiteral("2025-03-07T23:30:00Z")),
        // The end plays no part: a night running past midnight stays on its start date.
        event(QStringLiteral("local"), QStringLiteral("2025-03-07T22:00:00")),
        event(QStringLiteral("unreadable"), QStringLiteral("next friday")),
    };
    const auto days = dayMap(sessions, QStringLiteral("all"), QDate(2025, 3, 1), QDate(2025, 3, 31));
    EXPECT_EQ(uuidsOf(days.value(QDate(2025, 3, 8))), QStringList{QStringLiteral("late")});
    EXPECT_EQ(uuidsOf(days.value(QDate(2025, 3, 7))), QStringList{QStringLiteral("local")});
    EXPECT_EQ(localStart(sessions[0]).time(), QTime(0, 30));
    EXPECT_EQ(CalendarScreenState::key(localStart(sessions[0]).date()), QStringLiteral("2025-03-08"));
    // The year is padded to four digits, which keeps keys the same length and in date order when
    // sorted as text.
    EXPECT_EQ(CalendarScreenState::key(QDate(987, 1, 2)), QStringLiteral("0987-01-02"));

    // A start that could not be read stands at 1 January 1970 and shows in that month alone.
    const auto epoch = dayMap(sessions, QStringLiteral("all"), QDate(1969, 12, 28), QDate(1970, 2, 7));
    EXPECT_EQ(uuidsOf(epoch.value(QDate(1970, 1, 1))), QStringList{QStringLiteral("unreadable")});
    // The range ends one day before the epoch, so the unreadable event drops out. The map is then
    // empty, which also shows that days without events get no entry.
    EXPECT_TRUE(dayMap(sessions, QStringLiteral("all"), QDate(1969, 11, 30), QDate(1969, 12, 31)).isEmpty());
}

// The third event belongs to a campaign that is not in the list, as when the campaign is unknown
// here. It must still be found under "all" and under its own identifier, though no name can be
// shown for it.
TEST(CalendarRules, ScopeFilterAndLabel)
{
    const QString campaign = QStringLiteral("c-1");
    Campaign tomb;
    tomb.uuid = campaign;
    tomb.name = QStringLiteral("Tomb of Ash");
    const std::vector<Campaign> campaigns{tomb};
    const std::vector<CalendarSession> sessions{
        event(QStringLiteral("mine"), QStringLiteral("2025-03-07T19:00:00")),
        event(QStringLiteral("party"), QStringLiteral("2025-03-07T20:00:00"), campaign),
        event(QStringLiteral("gone"), QStringLiteral("2025-03-07T21:00:00"), QStringLiteral("deleted")),
    };
    struct Case
    {
        // Either "all", "personal" or the identifier of a campaign.
        QString scope;
        QStringList kept;
        QString label;
    };
    // The filter compares identifiers, whereas the label needs the campaign's name. For "deleted"
    // the event is therefore kept, but the label falls back to "All events".
    const Case cases[] = {
        {QStringLiteral("all"), {"mine", "party", "gone"}, QStringLiteral("All events")},
        {QStringLiteral("personal"), {"mine"}, QStringLiteral("Personal events")},
        {campaign, {"party"}, QStringLiteral("Tomb of Ash")},
        {QStringLiteral("deleted"), {"gone"}, QStringLiteral("All events")},
        {QStringLiteral("nobody"), {}, QStringLiteral("All events")},
    };
    for (const Case& c : cases) {
        const auto days = dayMap(sessions, c.scope, QDate(2025, 3, 1), QDate(2025, 3, 31));
        EXPECT_EQ(uuidsOf(days.value(QDate(2025, 3, 7))), c.kept) << c.scope.toStdString();
        EXPECT_EQ(CalendarScreenState::scopeLabel(c.scope, campaigns), c.label) << c.scope.toStdString();
    }
    EXPECT_EQ(ownerLabel(sessions[0], campaigns), QStringLiteral("Personal"));
    EXPECT_EQ(ownerLabel(sessions[1], campaigns), QStringLiteral("Tomb of Ash"));
    // A campaign identifier with no matching name gets the general word "Campaign", so the event
    // is not mistaken for a personal one.
    EXPECT_EQ(ownerLabel(sessions[2], campaigns), QStringLiteral("Campaign"));

    // A scope that is missing or blank means "all", and blanks around an identifier are trimmed
    // before it is used.
    EXPECT_EQ(CalendarScreenState::effectiveScope(std::nullopt), QStringLiteral("all"));
    EXPECT_EQ(CalendarScreenState::effectiveScope(QStringLiteral("  ")), QStringLiteral("all"));
    EXPECT_EQ(CalendarScreenState::effectiveScope(QStringLiteral(" c-1 ")), QStringLiteral("c-1"));
}

TEST(CalendarRules, UpcomingStartsNowOrLaterAsInstants)
{
    test::ScopedTimeZone zone("America/New_York");
    // Parsed after the zone is set, because a time without a zone is read as local. In early March
    // New York is five hours behind UTC, so this is midnight UTC at the start of 8 March.
    const Timestamp now = *Timestamp::parse(QStringLiteral("2025-03-07T19:00:00"));
    std::vector<CalendarSession> sessions{
        event(QStringLiteral("minute-ago"), QStringLiteral("2025-03-07T18:59:00")),
        event(QStringLiteral("now"), QStringLiteral("2025-03-07T19:00:00")),
        // Sorted by text these two come the other way round; as instants, UTC 23:30 is 18:30
        // here (past), UTC 00:30 the next day is 19:30 here.
        event(QStringLiteral("utc-past"), QStringLiteral("2025-03-07T23:30:00Z")),
        event(QStringLiteral("utc-next"), QStringLiteral("2025-03-08T00:30:00Z")),
        event(QStringLiteral("unreadable"), QStringLiteral("soon")),
    };
    // An event starting exactly now still counts. The unreadable one is left out, since its start
    // stands in 1970.
    EXPECT_EQ(uuidsOf(upcoming(sessions, QStringLiteral("all"), now)),
              (QStringList{QStringLiteral("now"), QStringLiteral("utc-next")}));

    sessions.clear();
    // Added from the latest to the earliest, so the expected order can come only from sorting. The
    // day is padded to two digits, giving "2025-04-01" for 1, as the date format requires.
    for (int i = 12; i >= 1; --i)
        sessions.push_back(event(QStringLiteral("e%1").arg(i),
                                 QStringLiteral("2025-04-%1T19:00:00").arg(i, 2, 10, QLatin1Char('0'))));
    const QStringList ten = uuidsOf(upcoming(sessions, QStringLiteral("all"), now));
    // Twelve events qualify, and the default limit keeps the ten earliest, so e11 and e12 are cut.
    // Stopping here on a wrong size also protects the reads of the first and last element below.
    ASSERT_EQ(ten.size(), 10);
    EXPECT_EQ(ten.front(), QStringLiteral("e1"));
    EXPECT_EQ(ten.back(), QStringLiteral("e10"));
    // Events without a campaign pass the personal scope, and an explicit limit of 10 gives the
    // same number as the default.
    EXPECT_TRUE(upcoming(sessions, QStringLiteral("personal"), now, 10).size() == 10);
    EXPECT_TRUE(upcoming(sessions, QStringLiteral("c-1"), now).empty());
}

// The shown month is held as its first day: 20 December 2025 becomes 1 December, and 31 January
// 2024 becomes 1 January. Steps in both directions have to carry the year along.
TEST(CalendarRules, MonthStepsAcrossTheYear)
{
    CalendarScreenState state = CalendarScreenState::initial(std::nullopt, QDate(2025, 12, 20));
    EXPECT_EQ(state.month, QDate(2025, 12, 1));
    EXPECT_EQ(state.scope, QStringLiteral("all"));
    state.nextMonth();
    EXPECT_EQ(state.month, QDate(2026, 1, 1));
    state.previousMonth();
    state.previousMonth();
    EXPECT_EQ(state.month, QDate(2025, 11, 1));
    state.showToday(QDate(2024, 1, 31));
    EXPECT_EQ(state.month, QDate(2024, 1, 1));
}

// The form has one day and two times of day. An end earlier than the start belongs to the
// following day, so 23:00 to 02:00 on 7 March ends on 8 March. Equal times stay on the same day
// and give an event of no length.
TEST(CalendarRules, FormCombinesDayAndTimesAndMovesAnEarlierEnd)
{
    struct Case
    {
        QTime start;
        QTime end;
        QDateTime startsAt;
        QDateTime endsAt;
    };
    const QDate day(2025, 3, 7);
    // In the last row the end is 35 seconds earlier than the start. Dropping the seconds before
    // the comparison makes the two equal, so the end does not move to the next day.
    const Case cases[] = {
        {QTime(23, 0), QTime(2, 0), QDateTime(day, QTime(23, 0)), QDateTime(QDate(2025, 3, 8), QTime(2, 0))},
        {QTime(20, 0), QTime(20, 0), QDateTime(day, QTime(20, 0)), QDateTime(day, QTime(20, 0))},
        {QTime(19, 0), QTime(22, 0), QDateTime(day, QTime(19, 0)), QDateTime(day, QTime(22, 0))},
        // Seconds never enter: only the hour and minute of a time count.
        {QTime(19, 0, 45), QTime(19, 0, 10), QDateTime(day, QTime(19, 0)), QDateTime(day, QTime(19, 0))},
    };
    for (const Case& c : cases) {
        EventFormDialogState state;
        state.title = QStringLiteral("  Session 4-The Lost Mine  ");
        state.location = QStringLiteral(" table ");
        state.notes = QStringLiteral("\nbring dice\n");
        state.day = day;
        state.start = c.start;
        state.end = c.end;
        state.campaignUuid = QStringLiteral("c-1");
        // The result carries the title, location and notes trimmed at both ends, line breaks
        // included, while the campaign is passed on as it is.
        const EventFormResult result = state.pop();
        EXPECT_EQ(result.startsAt, c.startsAt) << c.start.toString().toStdString();
        EXPECT_EQ(result.endsAt, c.endsAt) << c.end.toString().toStdString();
        EXPECT_EQ(result.action, QStringLiteral("save"));
        EXPECT_EQ(result.title, QStringLiteral("Session 4-The Lost Mine"));
        EXPECT_EQ(result.location, QStringLiteral("table"));
        EXPECT_EQ(result.notes, QStringLiteral("bring dice"));
        EXPECT_EQ(result.campaignUuid, QStringLiteral("c-1"));
    }
    // Dates are written month first. Times use the 12-hour clock with two-digit hours, so five
    // past midnight reads "12:05 AM".
    EXPECT_EQ(EventFormDialogState::dateFmt(day), QStringLiteral("03/07/2025"));
    EXPECT_EQ(EventFormDialogState::timeFmt(QTime(19, 0)), QStringLiteral("07:00 PM"));
    EXPECT_EQ(EventFormDialogState::timeFmt(QTime(0, 5)), QStringLiteral("12:05 AM"));
    EventFormDialogState blank;
    // A title made up of blanks counts as no title, so the form cannot be scheduled.
    blank.title = QStringLiteral("   ");
    EXPECT_FALSE(blank.canSchedule());
}

} // namespace
} // namespace rurevuru
