/*
 * Checks ConnectivityController against a local fake server with a fake clock: requests really
 * travel and are waited for, while the periodic check runs only when a test advances the timers.
 * The fixture records each onlineChanged signal, so tests can tell a change of the flag from a
 * mere check. The last test connects a SyncController, whose flush pings the server itself and
 * passes the result to the same flag.
 */
#include "data/sync/connectivity_controller.h"
#include "data/sync/sync_controller.h"
#include "support/fake_dev_log.h"
#include "support/fake_server.h"
#include "support/fake_timer_source.h"
#include "data/sync/sync_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace rurevuru::test {
namespace {

using namespace std::chrono_literals;

// An error status with a page instead of JSON, which counts as offline.
const ScriptedReply kDown = ScriptedReply::text(503, "text/html", "<html>down</html>");

struct ConnectivityFixture
{
    // The server and timers are declared before the controller that uses them, so they are
    // destroyed after it. The spy comes last and goes first.
    FakeServer server;
    FakeTimerSource timers;
    std::unique_ptr<ConnectivityController> connectivity;
    std::unique_ptr<QSignalSpy> changes;

    explicit ConnectivityFixture(bool reachable = true)
    {
        // EXPECT and not ASSERT, because an ASSERT returns from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(server.start());
        // Must come before the controller is made, as its first check starts during construction.
        if (!reachable)
            server.script("ping", kDown);
        ConnectivityController::Sources sources;
        sources.readApiEnv = [] { return ApiEnv::local; };
        sources.siteRoots = server.siteRoots();
        sources.remoteOptions.standard = {500ms, 500ms, 500ms};
        connectivity = std::make_unique<ConnectivityController>(sources, timers);
        // Attached after construction but before the event loop runs again, so a change caused by
        // the first check is still recorded.
        changes = std::make_unique<QSignalSpy>(connectivity.get(), &ConnectivityController::onlineChanged);
    }
    // Runs the event loop until the check ends, for at most 3000 ms of real time, and returns
    // false if it is still running then. The fake clock does not move.
    bool settle()
    {
        return QTest::qWaitFor([this] { return !connectivity->isChecking(); }, 3000);
    }
    // The value sent with each signal, oldest first. An empty list means nobody was told anything.
    std::vector<bool> told() const
    {
        std::vector<bool> values;
        for (const QList<QVariant>& call : *changes)
            values.push_back(call.at(0).toBool());
        return values;
    }
};

TEST(Connectivity, StartsOnlineChecksAtOnceAndThenEveryFifteenSeconds)
{
    ConnectivityFixture c;
    EXPECT_TRUE(c.connectivity->isOnline());
    EXPECT_TRUE(c.connectivity->isChecking());
    ASSERT_TRUE(c.settle());
    EXPECT_EQ(c.server.requestsTo("ping").size(), 1);
    EXPECT_FALSE(c.server.requestsTo("ping").at(0).hasHeader("authorization"));
    // Exactly one timer waits, so the checks do not pile up.
    EXPECT_EQ(c.timers.pendingIntervals(), std::vector<std::int64_t>({15000}));

    // One millisecond short of the interval must not send a request; the next millisecond does.
    c.timers.advance(14999ms);
    EXPECT_EQ(c.server.requestsTo("ping").size(), 1);
    c.timers.advance(1ms);
    ASSERT_TRUE(c.settle());
    c.timers.advance(15s);
    ASSERT_TRUE(c.settle());
    // One check at the start and one after each full interval.
    EXPECT_EQ(c.server.requestsTo("ping").size(), 3);
    EXPECT_TRUE(c.told().empty()); // online all along: nobody is told anything
}

TEST(Connectivity, ListenersAreToldOnlyOfChanges)
{
    ConnectivityFixture c(false);
    ASSERT_TRUE(c.settle());
    EXPECT_FALSE(c.connectivity->isOnline());
    c.timers.advance(15s);
    ASSERT_TRUE(c.settle());
    // The flag is already false, so neither this call nor the second failed check may give another
    // signal.
    c.connectivity->setOnline(false);
    EXPECT_EQ(c.told(), std::vector<bool>({false}));

    // Without a script the server answers the ping normally again. Two good checks follow, but
    // only the first changes the flag.
    c.server.clearScripts();
    c.timers.advance(15s);
    ASSERT_TRUE(c.settle());
    c.timers.advance(15s);
    ASSERT_TRUE(c.settle());
    EXPECT_TRUE(c.connectivity->isOnline());
    EXPECT_EQ(c.told(), std::vector<bool>({false, true}));
}

TEST(Connectivity, OneCheckAtATime)
{
    ConnectivityFixture c;
    ASSERT_TRUE(c.settle());
    c.server.clearRequests();
    // The delay of 200 ms keeps the first check running while the second is asked for.
    c.server.scriptOnce("ping", ScriptedReply::json(200, Json{{"ok", true}}).delayed(200));
    QFuture<void> first = c.connectivity->check();
    QFuture<void> second = c.connectivity->check();
    // A check asked for during another one returns a finished future at once; it does not wait for
    // the running one.
    EXPECT_TRUE(second.isFinished());
    c.timers.advance(15s); // a periodic check falling due meanwhile is skipped too
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isFinished(); }, 3000));
    EXPECT_EQ(c.server.requestsTo("ping").size(), 1);
}

TEST(Connectivity, NothingChangesTheFlagAfterDispose)
{
    ConnectivityFixture c;
    ASSERT_TRUE(c.settle());
    // The failing reply arrives after dispose, so it is the late result that must not reach the
    // flag.
    c.server.script("ping", kDown.delayed(100));
    QFuture<void> running = c.connectivity->check();
    c.connectivity->dispose();
    ASSERT_TRUE(QTest::qWaitFor([&] { return running.isFinished(); }, 3000));
    c.connectivity->setOnline(false);
    EXPECT_TRUE(c.connectivity->isOnline());
    // Dispose also cancels the periodic timer, and a later check finishes without doing anything.
    EXPECT_TRUE(c.timers.pendingIntervals().empty());
    EXPECT_TRUE(c.connectivity->check().isFinished());
    EXPECT_TRUE(c.told().empty());
}

TEST(Connectivity, AFlushReportsItsPingToTheFlag)
{
    ConnectivityFixture c;
    ASSERT_TRUE(c.settle());
    SyncStore store;
    FakeDevLog log;
    const FakeUser user = c.server.service().addUser("ada@example.com", "ada", "pw");
    const QString token = c.server.service().issueToken(user.uuid);
    SyncController::Sources sources;
    sources.readApiEnv = [] { return ApiEnv::local; };
    // Captures the token by reference, so it has to outlive the SyncController, as it does by
    // being declared earlier.
    sources.readToken = [&] { return token; };
    sources.siteRoots = c.server.siteRoots();
    SyncController sync(*store.db, store.folder, sources, log, c.timers);
    sync.onOnlineChanged = [&](bool online) { c.connectivity->setOnline(online); };

    // Scripted only after the first check succeeded, and the fake clock is not advanced
    // afterwards. So the flag can only fall through the ping that the flush sends.
    c.server.script("ping", kDown);
    store.addCharacter("c-1", "Aria");
    store.db->enqueueOutbox("character", "c-1");
    QFuture<void> flush = sync.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return flush.isFinished(); }, 3000));
    EXPECT_FALSE(c.connectivity->isOnline());
    EXPECT_EQ(c.told(), std::vector<bool>({false}));
    EXPECT_TRUE(log.contains("Push skipped: no connection"));
}

} // namespace
} // namespace rurevuru::test
