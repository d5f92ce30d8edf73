/*
 * Checks how liveQuerySource feeds a watched store query into a StreamValue. Each test changes or
 * notifies a real database in a temporary folder, delivers the posted events and then looks at the
 * state the value holds.
 */
#include "data/store/app_database.h"
#include "state/live_query_source.h"
#include "state/state_container.h"
#include "support/fake_seams.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

class LiveQuerySourceTest : public ::testing::Test
{
protected:
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    test::TempAppSupportFolder folder;
    test::FakeClock clock;
    test::FakeUuidSource uuids;
    AppDatabase db{folder, clock, uuids};
};

TEST_F(LiveQuerySourceTest, StreamFollowsTheStore)
{
    StreamValue<int> pending(liveQuerySource([this] { return db.watchPendingOutboxCount(); }));
    ASSERT_TRUE(pending.state().hasData()); // the first run is immediate
    EXPECT_EQ(pending.state().data(), 0);

    db.enqueueOutbox("pins", "all");
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(pending.state().hasData());
    EXPECT_EQ(pending.state().data(), 1);

    // A restart runs the query at once: the count is there again without delivering events.
    pending.restart();
    EXPECT_EQ(pending.state().data(), 1);
}

TEST_F(LiveQuerySourceTest, AFailingLoaderGivesTheError)
{
    int runs = 0;
    StreamValue<int> value(liveQuerySource([this, &runs] {
        return db.watch({StoreTable::characters}, [&runs]() -> int {
            // The first run succeeds and the second throws, so the error arrives on a stream that
            // already holds data.
            if (++runs > 1)
                throw DatabaseError("no such table: gone");
            return 1;
        });
    }));
    EXPECT_EQ(value.state().data(), 1);
    db.notify();
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(value.state().hasError());
    EXPECT_EQ(value.state().error(), "no such table: gone");
    db.notify();
    QCoreApplication::sendPostedEvents();
    // Still two runs: after its error the query ignores a further notify.
    EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace rurevuru
