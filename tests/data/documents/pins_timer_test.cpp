/*
 * Checks the timer's state and the parser for typed durations. The state holds a base time and the
 * moment it was started, and the shown time is the base plus or minus what has passed since. The
 * present time is always passed in as a number, so no test waits on a real clock. Further tests
 * cover the stored JSON, its lenient reading, and how a state from a server is moved onto the
 * local clock.
 */
#include "data/documents/pins_timer_state.h"

#include "data/json/json_util.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

Json parseJson(std::string_view text)
{
    return json::parse(text);
}

TEST(PinsTimerInput, Grammar)
{
    struct Case
    {
        const char* text;
        // No value means the text was refused. That differs from zero, which blank text gives.
        std::optional<std::int64_t> expected;
    };
    // A bare number counts as minutes, so "5" is 300'000 ms. Parts after a colon may pass 59:
    // "5:75" is 300 + 75 seconds. Fractions of a millisecond are rounded, so 0.0625s, or 62.5 ms,
    // gives 63 and 0.4 ms gives 0.
    const Case cases[] = {
        {"90s", 90'000},
        {"1.5h", 5'400'000},
        {"2.5 m", 150'000},
        {"5M", 300'000},
        {"5", 300'000},
        {"1:30", 90'000},
        {"1:02:03", 3'723'000},
        {"5:75", 375'000},
        {"0:00", 0},
        {"", 0},
        {"   ", 0},
        {" 10S ", 10'000},
        {"0.0625s", 63},
        {"0.0004s", 0},
        {"999:99:99", 3'602'439'000},
        {"1234", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {".5m", std::nullopt},
        {"5 min", std::nullopt},
        {"-5", std::nullopt},
        {"1:234", std::nullopt},
        {"5d", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsePinsTimerInput(c.text), c.expected) << c.text;
}

TEST(PinsTimerState, JsonHasNineKeysInOrder)
{
    PinsTimerState state;
    state.running = true;
    state.mode = "down";
    state.baseMs = 61'234;
    state.startedAtMs = 1'700'000'000'000;
    state.durationMs = 90'000;
    // Compared as text, so the order of the keys counts too. The keys not set above show their
    // defaults, such as "local" for the source.
    EXPECT_EQ(json::dumpCompact(state.toJson()),
              R"({"hidden":false,"running":true,"mode":"down","base_ms":61234,"started_at_ms":1700000000000,)"
              R"("duration_ms":90000,"finished":false,"updated_at_ms":0,"source":"local"})");
    EXPECT_EQ(PinsTimerState::fromJson(state.toJson()), state);
}

TEST(PinsTimerState, FromJsonReadsLeniently)
{
    // Flags and numbers are read by different rules. The number 1 sets a flag, but 2 and the text
    // "true" do not. Fractions are cut towards zero, so 1500.9 gives 1500 and -20.7 gives -20. A
    // null started_at_ms counts as absent, which lets startedAt be read.
    const auto state = PinsTimerState::fromJson(parseJson(
        R"({"hidden":1,"running":"true","finished":2,"mode":"DOWN","baseMs":1500.9,"started_at_ms":null,)"
        R"("startedAt":-20.7,"durationMs":7,"source":5})"));
    EXPECT_TRUE(state.hidden);
    EXPECT_FALSE(state.running);
    EXPECT_FALSE(state.finished);
    EXPECT_EQ(state.mode, "down");
    EXPECT_EQ(state.baseMs, 1500);
    EXPECT_EQ(state.startedAtMs, -20);
    EXPECT_EQ(state.durationMs, 7);
    EXPECT_EQ(state.source, "5");

    const auto empty = PinsTimerState::fromJson(Json::object());
    EXPECT_EQ(empty, PinsTimerState());
    // The mode is matched without regard to case, as "DOWN" above shows, and an unknown one
    // becomes "up".
    EXPECT_EQ(PinsTimerState::fromJson(parseJson(R"({"mode":"sideways"})")).mode, "up");

    // The stored key wins over its older spelling, which is then not looked at.
    EXPECT_EQ(PinsTimerState::fromJson(parseJson(R"({"base_ms":3,"baseMs":"x"})")).baseMs, 3);
    // Numbers are stricter than flags: text or a boolean in a time field throws instead of reading
    // as a default.
    EXPECT_THROW(PinsTimerState::fromJson(parseJson(R"({"base_ms":"3"})")), JsonParseError);
    EXPECT_THROW(PinsTimerState::fromJson(parseJson(R"({"updated_at_ms":true})")), JsonParseError);
    // Too large for 64 bits, so the value stops at the maximum.
    EXPECT_EQ(PinsTimerState::fromJson(parseJson(R"({"base_ms":1e300})")).baseMs,
              std::numeric_limits<std::int64_t>::max());
}

TEST(PinsTimerState, DisplayFollowsTheClock)
{
    PinsTimerState up;
    up.running = true;
    up.baseMs = 1'000;
    up.startedAtMs = 10'000;
    // 1'000 + (12'500 - 10'000) = 3'500.
    EXPECT_EQ(up.displayMs(12'500), 3'500);
    EXPECT_EQ(up.displayMs(9'000), 1'000); // a clock set back shows the base

    PinsTimerState down = up;
    down.mode = "down";
    // Counting down subtracts instead: 1'000 - 400 = 600. Once more than the base has passed, the
    // result stays at 0.
    EXPECT_EQ(down.displayMs(10'400), 600);
    EXPECT_EQ(down.displayMs(20'000), 0);

    PinsTimerState stopped;
    stopped.baseMs = -5;
    EXPECT_EQ(stopped.displayMs(1), 0);
}

TEST(PinsTimerState, FromRemoteActiveRebasesOnTheServerClock)
{
    // The fixed part ends in a comma, so the extra text must hold at least one member. That is why
    // a meaningless "x" is passed further down.
    const auto remote = [](const char* extra) {
        return parseJson(std::string(R"({"running":true,"mode":"down","base_ms":300000,)"
                                     R"("started_at_ms":1000000,"duration_ms":600000,"updated_at_ms":9,)"
                                     R"("source":"remote",)") +
                         extra + "}");
    };
    // By the server's clock 60'000 ms have passed, so 300'000 becomes 240'000. The start is then
    // set to the local time, and later displays need only the local clock.
    const auto running = PinsTimerState::fromRemoteActive(remote(R"("server_now_ms":1060000)"), 5'000'000);
    EXPECT_TRUE(running.running);
    EXPECT_EQ(running.baseMs, 240'000);
    EXPECT_EQ(running.startedAtMs, 5'000'000);
    EXPECT_EQ(running.durationMs, 600'000);
    EXPECT_EQ(running.updatedAtMs, 9);
    EXPECT_EQ(running.source, "remote");

    // Here 400'000 ms have passed, more than the base of 300'000, so the timer arrives finished
    // and stopped, with only its duration kept.
    const auto done = PinsTimerState::fromRemoteActive(remote(R"("server_now_ms":1400000)"), 5'000'000);
    EXPECT_FALSE(done.running);
    EXPECT_TRUE(done.finished);
    EXPECT_EQ(done.baseMs, 0);
    EXPECT_EQ(done.startedAtMs, 0);
    EXPECT_EQ(done.durationMs, 600'000);

    // Without the server's clock, the local one is used.
    EXPECT_EQ(PinsTimerState::fromRemoteActive(remote(R"("x":0)"), 1'100'000).baseMs, 200'000);

    // With no mode given the timer counts up, and the duration of 9 is dropped to 0.
    const auto up = PinsTimerState::fromRemoteActive(
        parseJson(
            R"({"running":true,"base_ms":5000,"started_at_ms":1000,"server_now_ms":500,"duration_ms":9})"),
        77);
    EXPECT_EQ(up.baseMs, 5'000); // a server clock behind the start counts as no time
    EXPECT_EQ(up.durationMs, 0);
    EXPECT_EQ(up.startedAtMs, 77);
}

} // namespace
} // namespace rurevuru
