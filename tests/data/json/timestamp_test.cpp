/*
 * These tests drive Timestamp from text to an instant and back: parse reads a string, toUtc and
 * toLocal change how the instant is shown, and toIso writes it for comparison with an expected
 * string. Text with a zone comes back as UTC, and text without one is taken as local time. Tables
 * hold the cases, and each failure prints the input or zone it came from. Tests whose expected
 * values depend on the local zone hold a ScopedTimeZone while they parse and convert, because both
 * steps read the zone in force.
 */
#include "platform/timestamp.h"
#include "support/scoped_time_zone.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using rurevuru::Timestamp;

// The fraction is written with three digits, or with six when the microseconds are not a whole
// number of milliseconds, so .123000 comes out as .123. A seventh digit is cut off, not rounded:
// .1234567 gives .123456. Offsets are folded into UTC, so 13:34:05-0430 becomes 18:04:05Z.
TEST(Timestamp, WritesMillisecondsAlwaysAndMicrosecondsOnlyWhenSet)
{
    struct Case
    {
        const char* in;
        // A null here means that the text must parse but its output is not compared. In the table
        // of ReadsEveryFormOfDateTimeAndZone a null means the opposite, that the text must be
        // refused.
        const char* out;
    };
    const Case cases[] = {
        {"2025-03-01T18:04:05.123456Z", "2025-03-01T18:04:05.123456Z"},
        {"2025-03-01T18:04:05Z", "2025-03-01T18:04:05.000Z"},
        {"2025-03-01 18:04:05.1z", "2025-03-01T18:04:05.100Z"},
        {"2025-03-01T18:04:05.123000Z", "2025-03-01T18:04:05.123Z"},
        {"2025-03-01T18:04:05.1234567Z", "2025-03-01T18:04:05.123456Z"},
        {"2025-03-01T20:04:05+02:00", "2025-03-01T18:04:05.000Z"},
        {"2025-03-01T13:34:05-0430", "2025-03-01T18:04:05.000Z"},
        {"20250301T180405Z", "2025-03-01T18:04:05.000Z"},
        {"2025-03-01", nullptr},
        {"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999Z"},
        {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00.000Z"},
    };
    for (const Case& c : cases) {
        auto ts = Timestamp::parse(QString::fromUtf8(c.in));
        // ASSERT leaves the test on failure, so the dereference below is not reached with an empty
        // optional.
        ASSERT_TRUE(ts.has_value()) << c.in;
        if (c.out) {
            EXPECT_EQ(ts->toIso().toStdString(), c.out) << c.in;
        }
    }
}

TEST(Timestamp, LocalTextRoundTripsWithoutZone)
{
    // No zone is set here, so the test runs in whatever zone the machine has. It shows that the
    // conversions to UTC and back cancel out, not which offset they use.
    auto ts = Timestamp::parse(QStringLiteral("2025-03-01T19:04:05.123"));
    ASSERT_TRUE(ts);
    EXPECT_FALSE(ts->isUtc());
    EXPECT_EQ(ts->toIso(), QStringLiteral("2025-03-01T19:04:05.123"));
    EXPECT_EQ(ts->toUtc().toLocal().toIso(), QStringLiteral("2025-03-01T19:04:05.123"));
}

TEST(Timestamp, RejectsTextThatIsNotADate)
{
    // The whole text has to match: a T needs a time after it, month and day need two digits, and
    // neither a leading space nor text after the zone is skipped.
    for (const char* bad :
         {"", "yesterday", "2025-3-1", "2025-03-01T", "2025-03-01T18:04:05Zjunk", " 2025-03-01"})
        EXPECT_FALSE(Timestamp::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

using rurevuru::test::ScopedTimeZone;

TEST(Timestamp, ReadsEveryFormOfDateTimeAndZone)
{
    struct Case
    {
        const char* in;
        const char* out; // nullptr: refused
    };
    // In undashed dates the last four digits are month and day and the rest is the year. 202503011
    // splits into year 20250, month 30, day 11; thirty months are two years and six months, which
    // gives June of 20252. A zero counts backwards in the same way: month 0 of 2025 is December
    // 2024, and its day 0 is 30 November. Years outside four digits are written with a sign and
    // six digits.
    const Case cases[] = {
        // Signed and long years; the year takes as many digits as leave a valid date.
        {"+2025-03-01T18:04:05Z", "2025-03-01T18:04:05.000Z"},
        {"-0001-03-01T00:00:00Z", "-000001-03-01T00:00:00.000Z"},
        {"+12025-03-01T00:00:00Z", "+012025-03-01T00:00:00.000Z"},
        {"+012025-03-01T00:00:00Z", "+012025-03-01T00:00:00.000Z"},
        {"99999-12-31T23:59:59.999999Z", "+099999-12-31T23:59:59.999999Z"},
        {"2025030112T000000Z", "+202503-01-12T00:00:00.000Z"},
        {"202503011T00Z", "+020252-06-11T00:00:00.000Z"},
        // Months, days and hours out of range roll over.
        {"2025-13-01T00:00:00Z", "2026-01-01T00:00:00.000Z"},
        {"2025-02-30T00:00:00Z", "2025-03-02T00:00:00.000Z"},
        {"2025-00-00T00:00:00Z", "2024-11-30T00:00:00.000Z"},
        {"2025-03-01T24:00:00Z", "2025-03-02T00:00:00.000Z"},
        // Shortened times, zones with and without a colon or a space, a comma fraction.
        {"2025-03-01T18Z", "2025-03-01T18:00:00.000Z"},
        {"2025-03-01T1804Z", "2025-03-01T18:04:00.000Z"},
        {"2025-03-01T18:04:05 +02:00", "2025-03-01T16:04:05.000Z"},
        {"2025-03-01T18:04:05+02", "2025-03-01T16:04:05.000Z"},
        {"2025-03-01T18:04:05 z", "2025-03-01T18:04:05.000Z"},
        {"2025-03-01T18:04:05,5Z", "2025-03-01T18:04:05.500Z"},
        {"2025-03-01T18:04:05.123456789Z", "2025-03-01T18:04:05.123456Z"},
        // One final line feed may end the text, as a line read from a file would.
        {"2025-03-01T18:04:05Z\n", "2025-03-01T18:04:05.000Z"},
        {"2025-03-01T18:04:05Z\n\n", nullptr},
        {"2025-03-01Z", nullptr},
        {"2025-03-01T18:04:05.Z", nullptr},
        {"2025-03-01T18:04:05+2", nullptr},
        {"2025-03-01T18:04:05+02:3", nullptr},
        {"2025-03-01T18:0", nullptr},
        {"2025-03-01t18:04:05Z", nullptr},
        {"2025-03-01T18:04:05 ", nullptr},
        {"+2025-03-01x", nullptr},
        {"2025\xD9\xA3-03-01", nullptr},
    };
    for (const Case& c : cases) {
        const auto ts = Timestamp::parse(QString::fromUtf8(c.in));
        if (!c.out) {
            EXPECT_FALSE(ts.has_value()) << c.in;
            // Skipping the rest keeps the refused rows, whose optional is empty, away from the
            // dereferences below.
            continue;
        }
        ASSERT_TRUE(ts.has_value()) << c.in;
        // Each accepted row names a zone, so the result is UTC even where the text had another
        // offset; the offset itself is not kept.
        EXPECT_TRUE(ts->isUtc()) << c.in;
        EXPECT_EQ(ts->toIso().toStdString(), c.out) << c.in;
    }
}

TEST(Timestamp, LocalTimesFollowTheZoneAroundDaylightSavingChanges)
{
    // New York is five hours behind UTC in winter and four in summer, with changes on 9 March and
    // 2 November 2025. The zone has to be in place before the first parse, since local text is
    // turned into an instant there.
    const ScopedTimeZone zone("America/New_York");
    struct Case
    {
        const char* in;
        const char* local;
        const char* utc;
    };
    // The skipped 02:30 is resolved with the summer offset, giving 06:30Z, which is still winter
    // time and so shows as 01:30. On 2 November 01:30 happens twice; the expected 05:30Z is the
    // first of the two, four hours ahead of the wall time.
    const Case cases[] = {
        {"20250301", "2025-03-01T00:00:00.000", "2025-03-01T05:00:00.000Z"},
        {"2025-03-09T01:59:59", "2025-03-09T01:59:59.000", "2025-03-09T06:59:59.000Z"},
        // A wall time the spring change skips reads as the hour before it.
        {"2025-03-09T02:30:00", "2025-03-09T01:30:00.000", "2025-03-09T06:30:00.000Z"},
        {"2025-03-09T03:00:00", "2025-03-09T03:00:00.000", "2025-03-09T07:00:00.000Z"},
        {"2025-11-02T00:30:00", "2025-11-02T00:30:00.000", "2025-11-02T04:30:00.000Z"},
        {"2025-11-02T01:30:00", "2025-11-02T01:30:00.000", "2025-11-02T05:30:00.000Z"},
        {"2025-07-04 12:00:00.000250", "2025-07-04T12:00:00.000250", "2025-07-04T16:00:00.000250Z"},
    };
    for (const Case& c : cases) {
        const auto ts = Timestamp::parse(QString::fromUtf8(c.in));
        ASSERT_TRUE(ts.has_value()) << c.in;
        EXPECT_FALSE(ts->isUtc()) << c.in;
        EXPECT_EQ(ts->toIso().toStdString(), c.local) << c.in;
        EXPECT_EQ(ts->toUtc().toIso().toStdString(), c.utc) << c.in;
    }
}

TEST(Timestamp, AChangeOfZoneIsSeenAtOnce)
{
    // The same text is read under two zones in one process. If an offset remembered under UTC
    // outlived the change, the second block would give 12:00Z in place of 06:30Z.
    const QString noon = QStringLiteral("2025-03-01T12:00:00");
    {
        const ScopedTimeZone zone("UTC");
        EXPECT_EQ(Timestamp::parse(noon)->toUtc().toIso(), QStringLiteral("2025-03-01T12:00:00.000Z"));
    }
    {
        // The first zone object ends with its block, so the two settings do not overlap.
        const ScopedTimeZone zone("Asia/Kolkata");
        EXPECT_EQ(Timestamp::parse(noon)->toUtc().toIso(), QStringLiteral("2025-03-01T06:30:00.000Z"));
        EXPECT_EQ(Timestamp::fromUtcMicros(Timestamp::parse(noon)->microsSinceEpoch()).toLocal().toIso(),
                  QStringLiteral("2025-03-01T12:00:00.000"));
    }
}

TEST(Timestamp, DateTimesInUtcStayUtc)
{
    const QDate date(2025, 3, 1);
    const QTime time(18, 4, 5, 123);
    struct Case
    {
        const char* name;
        QDateTime dateTime;
        bool utc;
    };
    // A QDateTime with a fixed offset other than zero does not stay UTC: the row two hours (7200
    // seconds) ahead becomes a local timestamp.
    const Case cases[] = {
        {"Qt::UTC", QDateTime(date, time, Qt::UTC), true},
        {"QTimeZone::utc()", QDateTime(date, time, QTimeZone::utc()), true},
        {"offset zero", QDateTime(date, time, Qt::OffsetFromUTC, 0), true},
        {"offset +2", QDateTime(date, time, Qt::OffsetFromUTC, 7200), false},
        {"local", QDateTime(date, time, Qt::LocalTime), false},
    };
    for (const Case& c : cases) {
        const Timestamp ts = Timestamp::fromDateTime(c.dateTime);
        EXPECT_EQ(ts.isUtc(), c.utc) << c.name;
        // The instant survives even where the offset is dropped. For the +2 row it is
        // 16:04:05.123Z. The expected value comes from the same QDateTime, so the local row holds
        // in any zone.
        EXPECT_EQ(ts.millisSinceEpoch(), c.dateTime.toMSecsSinceEpoch()) << c.name;
    }
    EXPECT_EQ(Timestamp::fromDateTime(QDateTime(date, time, QTimeZone::utc())).toIso(),
              QStringLiteral("2025-03-01T18:04:05.123Z"));
}

TEST(Timestamp, YearsBeyondTheCountableRangeDoNotParse)
{
    // The upper limit is pinned to the year: 275000 parses and 275001 does not. A signed 64-bit
    // count of microseconds reaches about 292,000 years either side of 1970, so the accepted years
    // fit in one. The limit also holds for text without a zone, as the last two lines show.
    EXPECT_TRUE(Timestamp::parse(QStringLiteral("+275000-01-01T00:00:00Z")).has_value());
    EXPECT_TRUE(Timestamp::parse(QStringLiteral("-275000-12-31T23:59:59Z")).has_value());
    EXPECT_FALSE(Timestamp::parse(QStringLiteral("+275001-01-01T00:00:00Z")).has_value());
    EXPECT_FALSE(Timestamp::parse(QStringLiteral("+999999-01-01")).has_value());
    EXPECT_FALSE(Timestamp::parse(QStringLiteral("-999999-01-01T00:00:00")).has_value());
}

// Local times are worked out from offsets remembered per span between two of the zone's
// changes. Each zone's instants are read in the table's order and again backwards, so that
// an instant on either side of a change is read both before and after a span around it was
// remembered.
TEST(Timestamp, LocalTimesAreRightOnBothSidesOfEveryChangeWhateverWasReadBefore)
{
    struct Case
    {
        const char* utc;
        const char* local;
    };
    struct Zone
    {
        const char* name;
        std::vector<Case> cases;
    };
    // Rows one millisecond apart stand on either side of a change. In New York 06:59:59.999Z is
    // still 01:59:59.999, and the next millisecond is 03:00. In autumn the wall time steps back
    // from 01:59:59.999 to 01:00.
    const Zone zones[] = {
        {"America/New_York",
         {{"2025-07-01T12:00:00.000Z", "2025-07-01T08:00:00.000"},
          {"2025-03-09T06:59:59.999Z", "2025-03-09T01:59:59.999"},
          {"2025-03-09T07:00:00.000Z", "2025-03-09T03:00:00.000"},
          {"2025-11-02T05:59:59.999Z", "2025-11-02T01:59:59.999"},
          {"2025-11-02T06:00:00.000Z", "2025-11-02T01:00:00.000"},
          {"2026-01-15T12:00:00.000Z", "2026-01-15T07:00:00.000"},
          {"2024-07-01T12:00:00.000Z", "2024-07-01T08:00:00.000"}}},
        {"Europe/Berlin",
         {{"2025-03-30T00:59:59.999Z", "2025-03-30T01:59:59.999"},
          {"2025-03-30T01:00:00.000Z", "2025-03-30T03:00:00.000"},
          {"2025-10-26T00:59:59.999Z", "2025-10-26T02:59:59.999"},
          {"2025-10-26T01:00:00.000Z", "2025-10-26T02:00:00.000"},
          {"2027-02-01T00:00:00.000Z", "2027-02-01T01:00:00.000"}}},
        // Half an hour of daylight saving, in the southern summer.
        {"Australia/Lord_Howe",
         {{"2025-04-05T14:59:59.999Z", "2025-04-06T01:59:59.999"},
          {"2025-04-05T15:00:00.000Z", "2025-04-06T01:30:00.000"},
          {"2025-10-04T15:29:59.999Z", "2025-10-05T01:59:59.999"},
          {"2025-10-04T15:30:00.000Z", "2025-10-05T02:30:00.000"}}},
        {"Asia/Kolkata",
         {{"2025-07-01T00:00:00.000Z", "2025-07-01T05:30:00.000"},
          {"1990-01-01T00:00:00.000Z", "1990-01-01T05:30:00.000"}}},
        // Beyond the range the zone's rules are asked for, hours are remembered.
        {"Europe/London",
         {{"2024-06-01T12:00:00.000Z", "2024-06-01T13:00:00.000"},
          {"2026-01-15T12:00:00.000Z", "2026-01-15T12:00:00.000"},
          {"2300-07-01T12:00:00.000Z", "2300-07-01T13:00:00.000"},
          {"2300-12-01T12:00:00.000Z", "2300-12-01T12:00:00.000"}}},
    };
    for (const Zone& zone : zones) {
        // The zone stays set through both passes, so the backward pass meets whatever the forward
        // pass left remembered.
        const ScopedTimeZone scoped(zone.name);
        for (bool backwards : {false, true}) {
            for (std::size_t i = 0; i < zone.cases.size(); ++i) {
                const Case& c = zone.cases[backwards ? zone.cases.size() - 1 - i : i];
                const auto utc = Timestamp::parse(QString::fromUtf8(c.utc));
                ASSERT_TRUE(utc.has_value()) << c.utc;
                EXPECT_EQ(utc->toLocal().toIso().toStdString(), c.local) << zone.name << " " << c.utc;
                // And back: the wall time reads as an instant with that wall time (in a
                // repeated hour, one of the two).
                const auto local = Timestamp::parse(QString::fromUtf8(c.local));
                ASSERT_TRUE(local.has_value()) << c.local;
                EXPECT_EQ(local->toIso().toStdString(), c.local) << zone.name << " " << c.local;
                // An hour, in microseconds, is the most a repeated wall time can differ here.
                // 01:00 on 2 November comes from 06:00Z but may read back as 05:00Z.
                EXPECT_LE(std::abs(local->microsSinceEpoch() - utc->microsSinceEpoch()), 3'600'000'000LL)
                    << zone.name << " " << c.local;
            }
        }
    }
}

// Every three hours or so over three years, as a long list reads them, against the
// system's own conversion of each instant (the local day too).
TEST(Timestamp, LocalTimesOverYearsAgreeWithTheSystem)
{
    for (const char* name : {"America/New_York", "Australia/Lord_Howe", "Europe/Dublin", "UTC"}) {
        // The setting has to reach Qt's toLocalTime as well, because the expected values are
        // worked out with it.
        const ScopedTimeZone zone(name);
        const std::int64_t first =
            QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        // The odd minute and the seven milliseconds make the samples drift through the day instead
        // of landing on the same clock times. Over 1098 days this gives 8,736 instants for each
        // zone.
        const std::int64_t step = 181 * 60 * 1000 + 7;
        int wrong = 0;
        for (std::int64_t at = first; at < first + 3 * 366 * std::int64_t(86'400'000); at += step) {
            const QString expected = QDateTime::fromMSecsSinceEpoch(at, QTimeZone::utc())
                                         .toLocalTime()
                                         .toString(Qt::ISODateWithMs);
            // The instants are whole milliseconds, so toIso writes three digits and no zone, the
            // same form as ISODateWithMs for a local time.
            const QString read = Timestamp::fromUtcMicros(at * 1000).toLocal().toIso();
            // Each mismatch is counted, but only the first three per zone are printed, the day
            // check below included.
            if (read != expected && ++wrong <= 3)
                ADD_FAILURE() << name << ": " << read.toStdString() << " against " << expected.toStdString();
            // The local day alone, as the lists read it, from UTC and local timestamps alike.
            const QDate day = QDateTime::fromMSecsSinceEpoch(at, QTimeZone::utc()).toLocalTime().date();
            // Both factories take microseconds since the epoch in UTC; fromLocalMicros only marks
            // the result as local. For New York the first sample, midnight UTC on 1 January 2024,
            // must therefore give 31 December from both.
            for (const Timestamp& time : {Timestamp::fromUtcMicros(at * 1000), Timestamp::fromLocalMicros(at * 1000)}) {
                if (time.localDate() != day && ++wrong <= 3)
                    ADD_FAILURE() << name << ": day " << time.localDate().toString().toStdString() << " against "
                                  << day.toString().toStdString();
            }
        }
        EXPECT_EQ(wrong, 0) << name;
    }
}
