/*
 * Checks when values held through a WatchMember or a container watch handle stop calling back and
 * when the container drops them. The values read from fake streams kept in globals, so a test
 * pushes into a source and then compares the render count, the container's contents and the
 * source's own counters. Letting go silences the callback at once, but removal waits for the event
 * loop, so checks for a value being gone come after turnEventLoop().
 */
#include "state/state_container.h"
#include "state/stream_value.h"
#include "state/value.h"
#include "state/watch_member.h"
#include "support/fake_stream_source.h"
#include "support/test_helpers.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <map>

namespace rurevuru {
namespace {

using test::turnEventLoop;

// Indexing creates a missing source, so provider and test reach the same one by key, whichever
// asks first.
std::map<QString, test::FakeStreamSource<int>> g_sources;

const Family<StreamValue<int>, QString> rowProvider("rowProvider", [](StateContainer&, const QString& key) {
    return std::make_unique<StreamValue<int>>(g_sources[key].source());
});

test::FakeStreamSource<std::vector<int>> g_listSource;
// Counts runs of the creator below, which tells a rebuilt value from a kept one.
int g_listMade = 0;

const Provider<StreamValue<std::vector<int>>> listProvider(
    "listProvider",
    [](StateContainer&) {
        ++g_listMade;
        return std::make_unique<StreamValue<std::vector<int>>>(g_listSource.source());
    },
    Keep::whileWatched);

// Made without Keep::whileWatched, as the contrast to listProvider: it must outlive its last
// watcher.
const Provider<Value<int>> keptProvider("keptProvider",
                                        [](StateContainer&) { return std::make_unique<Value<int>>(1); });

class WatchMemberTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sources are globals and outlast the fixture, so counts and streams would otherwise
        // leak into the next test.
        g_sources.clear();
        g_listSource = {};
        g_listMade = 0;
    }
    void TearDown() override { container.teardown(); }

    StateContainer container;
    QObject page;
    int renders = 0;
};

TEST_F(WatchMemberTest, FollowingAnotherKeyLetsGoOfTheOldOne)
{
    WatchMember<StreamValue<int>> row;
    StreamValue<int>& a = row.follow(container, rowProvider("a"), &page, [this] { ++renders; });
    EXPECT_EQ(row.get(), &a);
    g_sources["a"].push(1);
    EXPECT_EQ(renders, 1);

    row.follow(container, rowProvider("b"), &page, [this] { ++renders; });
    // The old key no longer calls back, and goes once the event loop runs.
    g_sources["a"].push(2);
    EXPECT_EQ(renders, 1);
    g_sources["b"].push(3);
    EXPECT_EQ(renders, 2);
    turnEventLoop();
    EXPECT_FALSE(container.contains(rowProvider("a")));
    EXPECT_FALSE(g_sources["a"].running());
    EXPECT_TRUE(container.contains(rowProvider("b")));
    EXPECT_EQ(row->state().data(), 3);

    // Following the same key again keeps its value, and calls back once per change.
    StreamValue<int>* before = row.get();
    row.follow(container, rowProvider("b"), &page, [this] { ++renders; });
    turnEventLoop();
    EXPECT_EQ(row.get(), before);
    // Still one start after a turn of the event loop: following the same key again neither
    // released the value nor restarted its stream.
    EXPECT_EQ(g_sources["b"].starts(), 1);
    g_sources["b"].push(4);
    // Goes from 2 to 3; a result of 4 would mean the earlier callback was still attached beside
    // the new one.
    EXPECT_EQ(renders, 3);
}

TEST_F(WatchMemberTest, ResetAndDestructionLetGo)
{
    {
        WatchMember<StreamValue<int>> row;
        row.follow(container, rowProvider("a"), &page, [this] { ++renders; });
        row.reset();
        EXPECT_FALSE(row);
        g_sources["a"].push(1);
        EXPECT_EQ(renders, 0);
        turnEventLoop();
        EXPECT_FALSE(container.contains(rowProvider("a")));

        // Left followed on purpose, so that the end of the block makes the destructor let go
        // instead of reset().
        row.follow(container, rowProvider("b"), &page, [this] { ++renders; });
    }
    turnEventLoop();
    EXPECT_FALSE(container.contains(rowProvider("b")));
}

TEST_F(WatchMemberTest, AListNobodyWatchesAnyMoreIsReleasedAndItsQueryStops)
{
    // Only read: it stays, as values that are never released do.
    container.read(listProvider);
    turnEventLoop();
    EXPECT_TRUE(container.contains(listProvider));

    auto first = container.watch(listProvider);
    auto second = container.watch(listProvider);
    auto kept = container.watch(keptProvider);
    // One of two watchers leaves, so the value must survive the turn.
    first.reset();
    turnEventLoop();
    EXPECT_TRUE(container.contains(listProvider));

    second.reset();
    kept.reset();
    EXPECT_TRUE(container.contains(listProvider)); // not before the event loop runs
    turnEventLoop();
    EXPECT_FALSE(container.contains(listProvider));
    EXPECT_FALSE(g_listSource.running());
    EXPECT_EQ(g_listSource.cancels(), 1);
    EXPECT_TRUE(container.contains(keptProvider));

    // Watched again, it starts afresh.
    auto again = container.watch(listProvider);
    EXPECT_TRUE(again->state().isLoading());
    // The first read made one value, which both watchers shared; this watch made the second.
    EXPECT_EQ(g_listMade, 2);
    EXPECT_TRUE(g_listSource.running());
}

} // namespace
} // namespace rurevuru
