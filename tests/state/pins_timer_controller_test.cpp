/*
 * Drives the pins timer controller with a fake clock, a fake periodic timer and a real store in a
 * temporary folder. A change made through the controller passes into its held state, then into the
 * pins_timer_json setting, and local changes also reach the outbox. The clock and the timer source
 * move separately: tests set the time first and then call tick() to let the controller notice it.
 */
#include "data/store/app_database.h"
#include "state/pins_timer_controller.h"
#include "support/fake_seams.h"
#include "support/fake_timer_source.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

Json parseJson(std::string_view text)
{
    return json::parse(text);
}

constexpr std::int64_t kStartMicros = 1'735'732'800'000'000;
// The clock counts in microseconds and the timer state in milliseconds, hence the division by
// 1000.
constexpr std::int64_t kStartMs = kStartMicros / 1000;

class PinsTimerControllerTest : public ::testing::Test
{
protected:
    std::unique_ptr<PinsTimerController> makeController()
    {
        // The store is handed over as a function, so the controller asks for it when it needs it.
        return std::make_unique<PinsTimerController>([this]() -> AppDatabase& { return db; }, clock,
                                                     timers.periodic());
    }

    // Runs the timer to its next tick; false when it does not run. The clock stays where
    // the test put it.
    bool tick()
    {
        // The first pending delay is exactly the time to the next tick, so advancing by it fires
        // the timer without skipping ahead.
        const std::vector<std::int64_t> delays = timers.pendingDelays();
        if (delays.empty())
            return false;
        timers.advance(std::chrono::milliseconds(delays.front()));
        return true;
    }

    // Counts the pending rows and checks on the way that each belongs to the one timer entity.
    // Zero therefore means nothing was queued since the outbox was last emptied.
    int outboxRows()
    {
        int rows = 0;
        for (const RowMap& row : db.pendingOutbox()) {
            EXPECT_EQ(columnOf(row, "entity_type").toText(), "pins_timer");
            EXPECT_EQ(columnOf(row, "entity_uuid").toText(), "account");
            ++rows;
        }
        return rows;
    }

    // Parsed anew from the store on each call, so a check sees what was written and not what the
    // controller holds.
    Json stored() { return json::parse(db.getSetting("pins_timer_json")); }

    test::TempAppSupportFolder folder;
    test::FakeClock clock{kStartMicros};
    test::FakeUuidSource uuids;
    AppDatabase db{folder, clock, uuids};
    test::FakeTimerSource timers;
};

TEST_F(PinsTimerControllerTest, TypedTimeGivesAPausedCountdownAndIsQueued)
{
    auto timer = makeController();
    EXPECT_EQ(timer->get(), PinsTimerState());
    EXPECT_FALSE(timer->isTicking());

    timer->setHidden(true);
    timer->commitInput("90s");
    EXPECT_TRUE(timer->get().hidden);
    EXPECT_FALSE(timer->get().running);
    EXPECT_EQ(timer->get().mode, "down");
    // "90s" is 90 * 1000 ms. The base is the time left while paused; the duration is kept beside
    // it for a later restart.
    EXPECT_EQ(timer->get().baseMs, 90'000);
    EXPECT_EQ(timer->get().durationMs, 90'000);
    EXPECT_EQ(stored()["base_ms"], 90'000);
    EXPECT_EQ(outboxRows(), 1); // one row per entity, replaced by each change

    const PinsTimerState before = timer->get();
    // This form of input is not accepted, and the whole state stays as it was.
    timer->commitInput("5 min");
    EXPECT_EQ(timer->get(), before);

    // A zero time leaves nothing to count down, so the timer becomes a stopwatch at 0. The hidden
    // flag survives.
    timer->commitInput("0:00");
    EXPECT_EQ(timer->get().mode, "up");
    EXPECT_EQ(timer->get().baseMs, 0);
    EXPECT_TRUE(timer->get().hidden);
}

TEST_F(PinsTimerControllerTest, PauseAndResumeKeepTheValueShown)
{
    auto timer = makeController();
    timer->commitInput("2m");
    timer->toggleRunning();
    EXPECT_TRUE(timer->isTicking());
    EXPECT_EQ(timers.pendingIntervals(), std::vector<std::int64_t>{200});

    // 58,766 ms pass, which leaves 61,234 of the 120,000 on display.
    clock.advanceMillis(120'000 - 61'234);
    EXPECT_EQ(timer->displayMs(), 61'234);
    timer->toggleRunning();
    EXPECT_FALSE(timer->isTicking());
    // Pausing folds the elapsed time into the base and clears the start, while the duration keeps
    // the full two minutes.
    EXPECT_EQ(timer->get().baseMs, 61'234);
    EXPECT_EQ(timer->get().durationMs, 120'000);
    EXPECT_EQ(timer->get().startedAtMs, 0);

    clock.advanceMillis(5'000);
    timer->toggleRunning();
    // The new start is the moment of resuming, so the 5 seconds spent paused are not counted:
    // 1,234 ms later the display is 61,234 - 1,234 = 60,000.
    EXPECT_EQ(timer->get().startedAtMs, kStartMs + 120'000 - 61'234 + 5'000);
    clock.advanceMillis(1'234);
    EXPECT_EQ(timer->displayMs(), 60'000);
}

TEST_F(PinsTimerControllerTest, CountdownFinishesByItselfAndRestartsFromItsDuration)
{
    auto timer = makeController();
    timer->setPresetMinutes(1);
    EXPECT_TRUE(timer->get().running);
    EXPECT_EQ(timer->get().startedAtMs, kStartMs);
    int changes = 0;
    QObject::connect(timer.get(), &StateValue::changed, [&] { ++changes; });

    // 100 ms are still left of the 60,000, so this tick must not finish the countdown.
    clock.advanceMillis(59'900);
    ASSERT_TRUE(tick());
    EXPECT_EQ(changes, 1); // a repaint, nothing else
    EXPECT_TRUE(timer->get().running);

    // Removes the row queued by the preset, so the one counted below comes from the finish.
    db.clearOutboxRows({1, 2, 3});
    clock.advanceMillis(100);
    // Now the full 60,000 ms have passed. The tick itself finishes the timer, stops the ticking,
    // stores the state and queues it, with no call from outside.
    ASSERT_TRUE(tick());
    EXPECT_TRUE(timer->get().finished);
    EXPECT_FALSE(timer->get().running);
    EXPECT_EQ(timer->get().baseMs, 0);
    EXPECT_FALSE(timer->isTicking());
    EXPECT_EQ(outboxRows(), 1);
    EXPECT_EQ(stored()["finished"], true);

    // The base is 0 by now, so the restart takes its 60,000 ms from the kept duration.
    timer->toggleRunning();
    EXPECT_FALSE(timer->get().finished);
    EXPECT_EQ(timer->get().baseMs, 60'000);
    EXPECT_EQ(timer->get().mode, "down");
}

TEST_F(PinsTimerControllerTest, EmptyCountdownStartsAsAStopwatch)
{
    auto timer = makeController();
    timer->finish(); // a countdown-less finish: mode up, base 0
    timer->commitInput("");
    timer->clear();
    PinsTimerState state = timer->get();
    EXPECT_EQ(state.mode, "up");

    timer->commitInput("1s");
    timer->toggleRunning();
    clock.advanceMillis(1'000);
    tick(); // finishes
    ASSERT_TRUE(timer->get().finished);
    // Finished with nothing left and no duration to restart from: a stopwatch from zero.
    db.setSetting("pins_timer_json", R"({"mode":"down","finished":true,"duration_ms":0})");
    // A controller loads the setting when it is made, so a second one is needed to see the text
    // just stored.
    auto reloaded = makeController();
    reloaded->toggleRunning();
    EXPECT_EQ(reloaded->get().mode, "up");
    EXPECT_EQ(reloaded->get().baseMs, 0);
    EXPECT_TRUE(reloaded->get().running);
}

TEST_F(PinsTimerControllerTest, LoadResumesARunningTimer)
{
    // Started 10 seconds ago with 5 seconds left, so the countdown is already 5 seconds overdue
    // when it is loaded.
    db.setSetting("pins_timer_json", QString::fromStdString(json::dumpCompact(parseJson(
                                         R"({"running":true,"mode":"down","base_ms":5000,"duration_ms":5000,)"
                                         R"("started_at_ms":)" +
                                         std::to_string(kStartMs - 10'000) + "}"))));
    auto timer = makeController();
    EXPECT_TRUE(timer->isTicking());
    // Loading is not a change by the user and queues nothing; the finish on the first tick does.
    EXPECT_EQ(outboxRows(), 0);
    tick(); // ran out while the program was closed
    EXPECT_TRUE(timer->get().finished);
    EXPECT_EQ(outboxRows(), 1);
}

TEST_F(PinsTimerControllerTest, UnusableStoredTextGivesTheDefault)
{
    // Empty text, broken JSON, JSON that is not an object and a field of the wrong type all give
    // the whole default state, not a partly read one.
    for (const char* text : {"", "not json", "[1]", R"({"base_ms":"12"})"}) {
        db.setSetting("pins_timer_json", text);
        auto timer = makeController();
        EXPECT_EQ(timer->get(), PinsTimerState()) << text;
        EXPECT_FALSE(timer->isTicking());
    }
}

TEST_F(PinsTimerControllerTest, HidingKeepsItRunning)
{
    auto timer = makeController();
    timer->toggleRunning();
    // Drops the row from starting the timer, so the row found below belongs to setHidden.
    db.clearOutboxRows({1});
    timer->setHidden(true);
    EXPECT_TRUE(timer->get().running);
    EXPECT_TRUE(timer->isTicking());
    EXPECT_EQ(outboxRows(), 1);
}

TEST_F(PinsTimerControllerTest, ApplyRemoteAdoptsOnlyARunningTimerAndQueuesNothing)
{
    auto timer = makeController();
    timer->commitInput("10m");
    db.clearOutboxRows({1});
    const PinsTimerState local = timer->get();

    // None of these three is adopted: no timer at all, a stopped one, and a running one with
    // nothing left to show.
    timer->applyRemote(std::nullopt);
    timer->applyRemote(parseJson(R"({"running":false,"display_ms":500,"updated_at_ms":999999999})"));
    timer->applyRemote(parseJson(R"({"running":true,"display_ms":0})"));
    EXPECT_EQ(timer->get(), local);

    // The remote start is on the server's clock: 300,000 - (1,060,000 - 1,000,000) = 240,000, the
    // display_ms given. The controller takes that remaining time as its base and the local now as
    // its start, so the two clocks need not agree.
    timer->applyRemote(parseJson(R"({"running":true,"display_ms":240000,"mode":"down","base_ms":300000,)"
                                 R"("started_at_ms":1000000,"server_now_ms":1060000,"source":"remote"})"));
    EXPECT_TRUE(timer->get().running);
    EXPECT_EQ(timer->get().baseMs, 240'000);
    EXPECT_EQ(timer->get().startedAtMs, kStartMs);
    EXPECT_TRUE(timer->isTicking());
    EXPECT_EQ(stored()["source"], "remote");
    // The adopted timer is stored but not queued, otherwise it would be sent back to where it came
    // from.
    EXPECT_EQ(outboxRows(), 0);

    // A user's change afterwards is queued again.
    timer->toggleRunning();
    EXPECT_EQ(outboxRows(), 1);
}

TEST_F(PinsTimerControllerTest, UnreadableRemoteTimerChangesNothing)
{
    auto timer = makeController();
    timer->toggleRunning();
    const PinsTimerState local = timer->get();
    // It is running and has time to show, so it passes the checks for adoption; the text in
    // base_ms then makes the reading throw before any state is replaced.
    EXPECT_THROW(timer->applyRemote(parseJson(R"({"running":true,"display_ms":5,"base_ms":"x"})")),
                 JsonParseError);
    EXPECT_EQ(timer->get(), local);
    EXPECT_TRUE(timer->isTicking());

    // The flag is down again: the next local change is queued.
    db.clearOutboxRows({1});
    timer->setHidden(true);
    EXPECT_EQ(outboxRows(), 1);
}

} // namespace
} // namespace rurevuru
