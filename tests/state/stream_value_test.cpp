/*
 * Checks how StreamValue and FutureValue turn deliveries into loading, data and error states. The
 * tests deliver by hand, through a fake source or a captured sink, and read the state right
 * afterwards without an event loop. An error ends a stream until restart(), whereas a future value
 * accepts one delivery for a run and runs again when a watched value changes. In both, the last
 * data outlives a later loading or error state and is still returned by latestOr().
 */
#include "state/future_value.h"
#include "state/state_container.h"
#include "state/stream_value.h"
#include "state/value.h"
#include "support/fake_stream_source.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace rurevuru {
namespace {

using Status = AsyncState<QStringList>::Status;

TEST(StreamValue, GoesFromLoadingToDataToErrorAndThenIgnoresTheSource)
{
    test::FakeStreamSource<QStringList> source;
    StreamValue<QStringList> value(source.source());
    std::vector<Status> seen;
    // Connected after construction, so the initial loading state is not recorded: three pushes and
    // one failure give four entries, and the late deliveries add none.
    QObject::connect(&value, &StateValue::changed, [&] { seen.push_back(value.state().status()); });

    EXPECT_TRUE(value.state().isLoading());
    EXPECT_FALSE(value.state().latest());
    EXPECT_EQ(source.starts(), 1);

    source.push({"a"});
    source.push({"a"}); // an equal result is delivered all the same
    source.push({"a", "b"});
    ASSERT_TRUE(value.state().hasData());
    EXPECT_EQ(value.state().data(), (QStringList{"a", "b"}));

    source.fail("disk I/O error");
    EXPECT_TRUE(value.state().hasError());
    EXPECT_EQ(value.state().error(), "disk I/O error");
    EXPECT_EQ(value.state().latestOr({}), (QStringList{"a", "b"}));

    source.push({"late"});
    source.fail("second failure");
    EXPECT_EQ(value.state().error(), "disk I/O error");
    EXPECT_EQ(seen, (std::vector<Status>{Status::Data, Status::Data, Status::Data, Status::Error}));
}

// The old subscription is cancelled even though its source had already failed. The 1 stays
// available while the new run loads, until 4 replaces it.
TEST(StreamValue, RestartReplacesTheSource)
{
    test::FakeStreamSource<int> source;
    StreamValue<int> value(source.source());
    source.push(1);
    source.fail("gone");

    value.restart();
    EXPECT_EQ(source.cancels(), 1);
    EXPECT_EQ(source.starts(), 2);
    EXPECT_TRUE(value.state().isLoading());
    EXPECT_EQ(value.state().latestOr(0), 1);

    source.push(4);
    EXPECT_TRUE(value.state().hasData());
    EXPECT_EQ(value.state().data(), 4);
}

TEST(StreamValue, StopsItsSourceWhenDestroyedAndSurvivesLateDeliveries)
{
    // Declared outside the block so that it outlives the value and can still push to it
    // afterwards.
    test::FakeStreamSource<int> source;
    {
        StreamValue<int> value(source.source());
        EXPECT_TRUE(source.running());
    }
    EXPECT_FALSE(source.running());
    source.push(9); // a source that ignores its cancel must not reach a dead value
}

// The exception does not leave the constructor; its text becomes the state's error.
TEST(StreamValue, ASourceThatThrowsOnStartGivesTheError)
{
    StreamValue<int> value([](Sink<int>) -> Subscription { throw std::runtime_error("no such table"); });
    EXPECT_TRUE(value.state().hasError());
    EXPECT_EQ(value.state().error(), "no such table");
}

// The sink is used before the subscription has been returned, so the value must accept data before
// it has anything to cancel.
TEST(StreamValue, ASourceMayDeliverWhileStarting)
{
    StreamValue<int> value([](Sink<int> sink) {
        sink.data(3);
        return Subscription();
    });
    ASSERT_TRUE(value.state().hasData());
    EXPECT_EQ(value.state().data(), 3);
}

const Provider<Switch> refreshProvider("refreshProvider",
                                       [](StateContainer&) { return std::make_unique<Switch>(); });

TEST(FutureValue, DeliversOnceAndRunsAgainOnlyWhenAWatchedValueChanges)
{
    StateContainer container;
    int runs = 0;
    // Holds the sink of the latest run, as each run overwrites it. It is declared before the value
    // because the lambda writes to it by reference.
    Sink<int> pending;
    FutureValue<int> value(container, [&](Dependencies& deps, Sink<int> sink) {
        // Without this watch the switch would not cause another run.
        deps.watch(refreshProvider);
        ++runs;
        pending = std::move(sink);
    });
    EXPECT_TRUE(value.state().isLoading());

    pending.data(1);
    pending.data(2); // only the first delivery of a run counts
    pending.error("ignored");
    ASSERT_TRUE(value.state().hasData());
    EXPECT_EQ(value.state().data(), 1);
    EXPECT_EQ(runs, 1);

    // The new run starts inside set(), so from here on pending belongs to the second run and its
    // error counts.
    container.read(refreshProvider).set(true);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(value.state().isLoading());
    pending.error("locked");
    EXPECT_TRUE(value.state().hasError());
    // The 1 comes from the first run, since the second delivered only an error.
    EXPECT_EQ(value.state().latestOr(0), 1);
}

} // namespace
} // namespace rurevuru
