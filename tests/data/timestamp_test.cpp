/*
 * Pins down which date texts the parser takes and how a value is written back. Each test passes
 * text to Timestamp::parse and checks the optional it returns or the text from toIso, so the two
 * are tested as a pair.
 */
#include "data/timestamp.h"

#include <gtest/gtest.h>

using rurevuru::Timestamp;

TEST(Timestamp, WritesMillisecondsAlwaysAndMicrosecondsOnlyWhenSet)
{
    struct Case {
        const char* in;
        // Null means that only parsing is checked, as for the bare date.
        const char* out;
    };
    // Digits past the sixth are cut, not rounded: .1234567 gives .123456. Offsets are worked into
    // UTC, so 13:34:05-0430 becomes 18:04:05.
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
        ASSERT_TRUE(ts.has_value()) << c.in;
        if (c.out) {
            EXPECT_EQ(ts->toIso().toStdString(), c.out) << c.in;
        }
    }
}

TEST(Timestamp, LocalTextRoundTripsWithoutZone)
{
    auto ts = Timestamp::parse(QStringLiteral("2025-03-01T19:04:05.123"));
    ASSERT_TRUE(ts);
    EXPECT_FALSE(ts->isUtc());
    EXPECT_EQ(ts->toIso(), QStringLiteral("2025-03-01T19:04:05.123"));
    EXPECT_EQ(ts->toUtc().toLocal().toIso(), QStringLiteral("2025-03-01T19:04:05.123"));
}

TEST(Timestamp, RejectsTextThatIsNotADate)
{
    // Unpadded fields, a T with no time after it, trailing text and a leading space are each
    // refused.
    for (const char* bad : {"", "yesterday", "2025-3-1", "2025-03-01T", "2025-03-01T18:04:05Zjunk", " 2025-03-01"})
        EXPECT_FALSE(Timestamp::parse(QString::fromUtf8(bad)).has_value()) << bad;
}
