/*
 * Takes live queries through their whole life: nothing runs before start(), start() delivers the
 * first result at once, and each change announced afterwards brings one more run until an error,
 * stop() or a closed store ends the query. A change is queued rather than run inside notify(), so
 * the tests call drainEvents() before they look at what later runs did. Recorders and signal spies
 * are attached before start(), or they would miss that first result.
 */
#include "data/store/app_database.h"
#include "data/store/app_database_test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace rurevuru::test {
namespace {

// Collects every result a query delivers.
template <typename T> struct Recorder
{
    // The lambda holds this recorder's address and is connected without a context object, so the
    // recorder must stay where it is and outlast every delivery.
    explicit Recorder(LiveQuery<T>& query)
        : failed(&query, &LiveQueryBase::failed), finished(&query, &LiveQueryBase::finished)
    {
        QObject::connect(&query, &LiveQueryBase::resultReady,
                         [this, &query] { results.push_back(query.result()); });
    }
    std::vector<T> results;
    QSignalSpy failed;
    QSignalSpy finished;
};

TEST(LiveQuery, FirstResultComesWithoutAnEventThenOnePerEvent)
{
    StoreFixture f;
    auto query = f.db->watchPendingOutboxCount();
    Recorder<int> recorder(*query);
    query->start();
    EXPECT_EQ(recorder.results, std::vector<int>{0});

    // A write that also queues announces two changes: the query runs twice more, and
    // delivers the same count twice rather than merging.
    Statement(f.db->ready(), "INSERT INTO app_settings (key, value) VALUES ('k', 'v')").run();
    // The raw insert announces nothing itself, so this call does it; enqueueOutbox() announces its
    // own change.
    f.db->notify();
    f.db->enqueueOutbox("character", "c-1");
    drainEvents();
    // Both runs happen in drainEvents(), when the outbox row already exists, so the first of them
    // counts 1 too: 0, 1, 1 and not 0, 0, 1.
    EXPECT_EQ(recorder.results, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(query->resultCount(), 3);

    for (int i = 0; i < 3; ++i)
        f.db->notify();
    drainEvents();
    EXPECT_EQ(query->resultCount(), 6);
    EXPECT_EQ(recorder.failed.count(), 0);
    EXPECT_TRUE(query->isActive());
}

TEST(LiveQuery, NothingRunsBeforeStart)
{
    StoreFixture f;
    int runs = 0;
    auto query = f.db->watch({StoreTable::characters}, [&runs] { return ++runs; });
    f.db->notify();
    drainEvents();
    EXPECT_EQ(runs, 0);
    // Neither watch() nor notify() opens the store, so there is no database file yet.
    EXPECT_FALSE(QFile::exists(f.filePath()));

    // A change announced before the start is already seen by the first run.
    f.db->notify();
    query->start();
    drainEvents();
    EXPECT_EQ(runs, 1);
}

TEST(LiveQuery, AFailingLoaderEndsTheQueryWithItsMessage)
{
    StoreFixture f;
    int runs = 0;
    auto query = f.db->watch({StoreTable::characters}, [&runs]() -> int {
        // start() makes run 1 and the first notify() run 2, which throws. The second notify() is
        // already queued by then and must find the query ended.
        if (++runs == 2)
            throw std::runtime_error("row 3 is unreadable");
        return runs;
    });
    Recorder<int> recorder(*query);
    query->start();
    f.db->notify();
    f.db->notify();
    drainEvents();

    EXPECT_EQ(recorder.results, std::vector<int>{1});
    ASSERT_EQ(recorder.failed.count(), 1);
    EXPECT_EQ(recorder.failed.at(0).at(0).toString(), "row 3 is unreadable");
    EXPECT_EQ(query->errorMessage(), "row 3 is unreadable");
    EXPECT_TRUE(query->error());
    EXPECT_EQ(recorder.finished.count(), 1);
    EXPECT_EQ(runs, 2); // the third event ran nothing
    EXPECT_FALSE(query->isActive());
}

TEST(LiveQuery, AFailedOpenReachesTheQueryAsItsError)
{
    // Building the store on a missing folder does not throw; the failure shows only when start()
    // needs the database.
    MissingAppSupportFolder folder;
    FakeClock clock;
    FakeUuidSource uuids;
    AppDatabase db(folder, clock, uuids);
    auto query = db.watchPendingOutboxCount();
    Recorder<int> recorder(*query);
    query->start();
    ASSERT_EQ(recorder.failed.count(), 1);
    EXPECT_TRUE(recorder.failed.at(0).at(0).toString().contains("application-support folder"));
    // The stored exception keeps its own type, so a caller can rethrow it and tell a database
    // error from others.
    EXPECT_THROW(std::rethrow_exception(query->error()), DatabaseError);
}

TEST(LiveQuery, ANonStandardThrowIsCaughtToo)
{
    StoreFixture f;
    // An int has no what() to take a message from, hence the fixed text.
    auto query = f.db->watch({StoreTable::characters}, []() -> int { throw 42; });
    Recorder<int> recorder(*query);
    query->start();
    ASSERT_EQ(recorder.failed.count(), 1);
    EXPECT_EQ(recorder.failed.at(0).at(0).toString(), "Unknown error");
}

TEST(LiveQuery, StopAndDestructionEndIt)
{
    StoreFixture f;
    int runs = 0;
    auto stopped = f.db->watch({StoreTable::characters}, [&runs] { return ++runs; });
    auto destroyed = f.db->watch({StoreTable::characters}, [&runs] { return ++runs; });
    QSignalSpy finished(stopped.get(), &LiveQueryBase::finished);
    stopped->start();
    destroyed->start();
    EXPECT_EQ(runs, 2);

    // Both loaders count into the same variable, so it would rise if either query still ran after
    // this.
    stopped->stop();
    destroyed.reset();
    f.db->notify();
    drainEvents();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(finished.count(), 0); // cancelling is silent
    stopped->start();               // an ended query does not come back
    EXPECT_EQ(runs, 2);
}

TEST(LiveQuery, ClosingTheStoreEndsIt)
{
    StoreFixture f;
    int runs = 0;
    auto query = f.db->watch({StoreTable::characters}, [&runs] { return ++runs; });
    QSignalSpy finished(query.get(), &LiveQueryBase::finished);
    query->start();
    f.db->notify();
    // The change above is still queued when the store closes: it must be dropped, and the query
    // told that it is finished.
    f.db->close();
    drainEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(finished.count(), 1);

    // A query made after the close finishes as soon as it starts, without calling its loader.
    auto late = f.db->watch({StoreTable::characters}, [&runs] { return ++runs; });
    QSignalSpy lateFinished(late.get(), &LiveQueryBase::finished);
    late->start();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(lateFinished.count(), 1);
}

TEST(LiveQuery, ResultsOfAnyType)
{
    StoreFixture f;
    f.db->enqueueOutbox("npc", "n-1");
    // The loader's return type becomes the query's result type, here a list of rows.
    auto query = f.db->watch({StoreTable::syncOutbox}, [&f] { return f.db->pendingOutbox(); });
    QObject context;
    std::size_t delivered = 0;
    query->onResult(&context, [&delivered](const std::vector<RowMap>& rows) { delivered = rows.size(); });
    query->start();
    EXPECT_EQ(delivered, 1u);
    ASSERT_TRUE(query->hasResult());
    ASSERT_EQ(query->result().size(), 1u);
    EXPECT_EQ(columnOf(query->result().front(), "entity_uuid").toText(), "n-1");
}

} // namespace
} // namespace rurevuru::test
