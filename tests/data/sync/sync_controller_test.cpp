/*
 * Drives a sync controller against a scripted fake server and timers that move only when a test
 * moves them, then checks what was sent, which outbox rows are left and what is scheduled next.
 * The usual path is that a queued row starts an 800 ms delay, the delay starts a flush, the flush
 * pings, and a good ping lets the push go. Accepted rows leave the outbox and a pull is asked for,
 * while a push that gets nothing accepted keeps its rows and sets a retry. Tests call `elapse`
 * when a flush should run, since it also waits for the flush to end, and plain `advance` when
 * nothing should be sent yet.
 */
#include "data/store/app_database.h"
#include "data/sync/push_limits.h"
#include "data/sync/sync_fixture.h"

#include <QCoreApplication>
#include <string>

namespace rurevuru::test {
namespace {

// Shared by three cases of bad push replies: a body that is not JSON, JSON under the wrong content
// type, and JSON that is not an object.
const QString kNotJsonMessage = QStringLiteral("The server did not return JSON. Check the API base URL.");

TEST(SyncFlush, ThreeChangesWithinTheDelayGiveOneFlushAfterTheThird)
{
    SyncFixture s;
    s.queueCharacter("c-1");
    s.timers.advance(300ms);
    s.queueCharacter("c-2");
    s.timers.advance(300ms);
    s.queueCharacter("c-3");
    // Each change restarts the delay instead of adding a timer, so 600 ms after the first change
    // there is still one timer, with its full 800 ms to go.
    EXPECT_EQ(s.timers.pendingDelays(), std::vector<std::int64_t>({800}));

    // One millisecond short of the delay nothing may have been sent, not even the ping.
    s.timers.advance(799ms);
    EXPECT_TRUE(s.server.requests().isEmpty());
    s.elapse(1ms);
    EXPECT_EQ(s.endpoints(), QStringList({"ping", "push"}));
    EXPECT_EQ(s.pushedUuids(), QStringList({"c-1", "c-2", "c-3"}));
    EXPECT_EQ(s.server.lastRequest().header("authorization"), "Bearer " + s.token.toUtf8());
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(s.pulls, 1);
    EXPECT_EQ(s.onlineReports, std::vector<bool>({true}));
    EXPECT_FALSE(s.sync->retryPending());
    // A flush that succeeds writes nothing to the log, so any line here would be a failure.
    EXPECT_TRUE(s.log.lines().isEmpty());
    // What was pushed comes back in the account's snapshot.
    EXPECT_EQ(s.server.service().snapshotOf(s.user.uuid)["characters"].size(), 3u);
}

// An outbox past what one push may carry goes in several pushes, oldest rows first, each
// taken on its own: when a later one fails, the rows of the earlier ones are gone and their
// pull runs, and the rest waits for the retry.
TEST(SyncFlush, AnOutboxPastOnePushGoesInSeveralEachTakenOnItsOwn)
{
    SyncFixture s;
    // Three rows more than one push may carry. With the limit at 1000, rows c-0000 to c-0999 fill
    // the first push and c-1000 to c-1002 are left for the second.
    const int rows = push_limits::maxEntries + 3;
    for (int i = 0; i < rows; ++i)
        s.queueCharacter(QStringLiteral("c-%1").arg(i, 4, 10, QLatin1Char('0')));
    int pushes = 0;
    // The first push is accepted whole, because a reply without results refuses nothing. Each
    // later one gets a 503 until the scripts are cleared.
    s.server.script("push", [&pushes](const RecordedRequest&) {
        return ++pushes == 1 ? ScriptedReply::json(200, Json{{"ok", true}})
                             : ScriptedReply::json(503, Json{{"ok", false}, {"error", "Busy."}});
    });
    s.elapse(800ms);
    EXPECT_EQ(s.endpoints(), QStringList({"ping", "push", "push"}));
    EXPECT_EQ(s.pushedUuids(0).size(), push_limits::maxEntries);
    EXPECT_EQ(s.pushedUuids(0).value(0), "c-0000");
    EXPECT_EQ(s.pushedUuids(1), QStringList({"c-1000", "c-1001", "c-1002"}));
    EXPECT_EQ(s.outboxCount(), 3);
    // One pull, for the push that was accepted; the failed push after it neither cancels that pull
    // nor adds another.
    EXPECT_EQ(s.pulls, 1);
    EXPECT_TRUE(s.sync->retryPending());
    EXPECT_TRUE(s.log.lines().contains("Push failed: Busy.")) << s.log.lines().join('\n').toStdString();

    s.server.clearScripts();
    s.server.clearRequests();
    // One second is the first retry delay. The retry starts again with a ping and carries only the
    // three rows left.
    s.elapse(1s);
    EXPECT_EQ(s.endpoints(), QStringList({"ping", "push"}));
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(s.pulls, 2);
    EXPECT_FALSE(s.sync->retryPending());
}

// A push the server took too slowly (408) goes again in smaller pushes, each at most half
// the refused one.
TEST(SyncFlush, APushTakenTooSlowlyGoesAgainInSmallerPushes)
{
    SyncFixture s;
    // The long notes make the body large: 200 rows of 2000 characters come to at least 400,000
    // bytes, so the split is driven by size and not by the entry limit.
    const QString notes(2000, QLatin1Char('n'));
    for (int i = 0; i < 200; ++i) {
        const QString uuid = QStringLiteral("c-%1").arg(i, 3, 10, QLatin1Char('0'));
        s.addCharacter(uuid, uuid);
        runSql(*s.db, "UPDATE characters SET sheet_json = ? WHERE uuid = ?",
               QStringLiteral(R"({"notes":"%1"})").arg(notes), uuid);
        s.db->enqueueOutbox("character", uuid);
    }
    // Scripted for one request only, so the smaller pushes that follow reach the server's normal
    // handling.
    s.server.scriptOnce(
        "push",
        ScriptedReply::json(408, Json{{"ok", false}, {"error", "The request body came too slowly."}}));
    s.elapse(800ms);
    ASSERT_EQ(s.server.requestsTo("push").size(), 1);
    // Kept before the retry runs, as the measure for the smaller pushes.
    const qsizetype refused = s.server.requestsTo("push").front().body.size();
    EXPECT_EQ(s.outboxCount(), 200);
    EXPECT_TRUE(s.sync->retryPending());

    s.elapse(1s);
    const QList<RecordedRequest> pushes = s.server.requestsTo("push");
    // The list still begins with the refused push, so more than two means that the retry needed at
    // least two pushes. Index 1 is the first of these.
    ASSERT_GT(pushes.size(), 2);
    EXPECT_LE(pushes.at(1).body.size(), refused / 2);
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_FALSE(s.sync->retryPending());
}

// The push after the one under way is encoded before its reply comes: when that reply is a
// failure, the encoded one is never sent and its rows stay queued.
TEST(SyncFlush, APushEncodedAheadIsDroppedWhenThePushBeforeItFails)
{
    SyncFixture s;
    // More rows than one push may carry, so there is a second push to encode while the first is
    // still waiting for its reply.
    const int rows = push_limits::maxEntries + 3;
    for (int i = 0; i < rows; ++i)
        s.queueCharacter(QStringLiteral("c-%1").arg(i, 4, 10, QLatin1Char('0')));
    s.server.script("push", [](const RecordedRequest&) {
        return ScriptedReply::json(503, Json{{"ok", false}, {"error", "Busy."}});
    });
    s.elapse(800ms);
    EXPECT_EQ(s.endpoints(), QStringList({"ping", "push"}));
    // All rows are still queued, both those of the failed push and the three that were only
    // encoded.
    EXPECT_EQ(s.outboxCount(), rows);
    EXPECT_EQ(s.pulls, 0);
    EXPECT_TRUE(s.sync->retryPending());
}

TEST(SyncFlush, AFailedPingLeavesTheRowsAndSchedulesNoRetry)
{
    // A 200 status alone does not count as a connection: the last two cases answer 200, but one
    // body is not JSON and the other says ok is false.
    const std::vector<std::pair<const char*, ScriptedReply>> failures = {
        {"html error page", ScriptedReply::text(503, "text/html", "<html><body>Down</body></html>")},
        {"closed connection", ScriptedReply::drop()},
        {"never answered", ScriptedReply::hang()},
        {"not json", ScriptedReply::text(200, "text/plain", "pong")},
        {"ok false", ScriptedReply::json(200, Json{{"ok", false}})},
    };
    for (const auto& [name, reply] : failures) {
        SCOPED_TRACE(name);
        SyncFixture s;
        s.server.script("ping", reply);
        s.queueCharacter("c-1");
        // A hanging exchange ends only when its time limit elapses, and that limit sits on a
        // separate timer source that `elapse` does not move.
        if (reply.mode == ScriptedReply::Mode::hang)
            s.elapseStalling(800ms, "ping");
        else
            s.elapse(800ms);
        EXPECT_EQ(s.log.lines(), QStringList({"Push skipped: no connection"}));
        EXPECT_EQ(s.onlineReports, std::vector<bool>({false}));
        EXPECT_EQ(s.outboxCount(), 1);
        EXPECT_TRUE(s.server.requestsTo("push").isEmpty());
        // Unlike a failed push, a failed ping leaves no timer behind, so the row waits for some
        // other cause to start a flush.
        EXPECT_TRUE(s.timers.pendingDelays().empty());
        EXPECT_EQ(s.pulls, 0);
    }
}

TEST(SyncFlush, AFullRefusalBacksOffAndEachRetryStartsWithAPing)
{
    SyncFixture s;
    // The only row is refused, so the push achieved nothing and counts as a failure. A push with
    // at least one accepted row does not.
    s.server.service().refuse("c-1");
    s.queueCharacter("c-1");
    s.elapse(800ms);
    EXPECT_EQ(s.log.lines(),
              QStringList({"Push partially failed for: c-1", "Push retry scheduled in 1s (attempt 1)"}));
    // Attempt n waits 2^(n-1) seconds, up to 32. The flush above was attempt 1 and the six retries
    // here bring the count to 7, where doubling would give 64 and the cap gives 32.
    for (int seconds : {1, 2, 4, 8, 16, 32}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(s.timers.pendingDelays(), std::vector<std::int64_t>({seconds * 1000}));
        s.server.clearRequests();
        // Stops one millisecond early to show that the retry does not start before its full delay.
        s.timers.advance(std::chrono::milliseconds(seconds * 1000 - 1));
        EXPECT_TRUE(s.server.requests().isEmpty());
        s.elapse(1ms);
        EXPECT_EQ(s.endpoints(), QStringList({"ping", "push"}));
    }
    EXPECT_EQ(s.log.lines().last(), "Push retry scheduled in 32s (attempt 7)");
    EXPECT_EQ(s.timers.pendingDelays(), std::vector<std::int64_t>({32000}));
    EXPECT_EQ(s.outboxCount(), 1);
    EXPECT_EQ(s.pulls, 0);

    s.server.service().clearRefusals();
    s.elapse(32s);
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(s.pulls, 1);
    // A push that gets through sets the count back to zero, so a later failure starts again at one
    // second.
    EXPECT_EQ(s.sync->attempts(), 0);
    EXPECT_TRUE(s.timers.pendingDelays().empty());
}

TEST(SyncFlush, RetryDelaysDoubleUpToThirtyTwoSeconds)
{
    // The argument is the number of failures before this one: `retryDelay(0)` is the one second
    // logged as attempt 1.
    const std::vector<int> expected = {1, 2, 4, 8, 16, 32, 32, 32};
    for (int attempts = 0; attempts < int(expected.size()); ++attempts)
        EXPECT_EQ(SyncController::retryDelay(attempts).count(), expected[attempts]);
    // A very high count must still give the cap; doubling a thousand times would overflow an
    // integer.
    EXPECT_EQ(SyncController::retryDelay(1000).count(), 32);
}

TEST(SyncFlush, APartialRefusalRemovesTheAcceptedRowsPullsAndDoesNotRetry)
{
    SyncFixture s;
    s.server.service().refuse("c-2");
    s.queueCharacter("c-1");
    s.queueCharacter("c-2");
    s.elapse(800ms);
    EXPECT_EQ(s.log.lines(), QStringList({"Push partially failed for: c-2"}));
    // The accepted row is gone and only the refused one is left. It has no timer of its own and
    // goes with a later flush.
    const std::vector<RowMap> left = s.db->pendingOutbox();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(columnOf(left.front(), "entity_uuid").toText(), "c-2");
    EXPECT_EQ(s.pulls, 1);
    EXPECT_FALSE(s.sync->retryPending());
    EXPECT_TRUE(s.timers.pendingDelays().empty());
}

TEST(SyncFlush, AnEmptyPayloadClearsTheRowsWithoutPosting)
{
    SyncFixture s;
    // The rows are queued without adding the records they name, so the flush finds nothing to send
    // for them. Were they kept, they would be looked up again at every flush.
    s.db->enqueueOutbox("character", "gone");
    s.db->enqueueOutbox("npc", "gone-too");
    s.elapse(800ms);
    EXPECT_EQ(s.endpoints(), QStringList({"ping"}));
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(s.pulls, 0);
    EXPECT_TRUE(s.log.lines().isEmpty());
}

TEST(SyncFlush, AnEmptyOutboxOnlyPingsAndForgetsEarlierFailures)
{
    SyncFixture s;
    s.server.service().refuse("c-1");
    s.queueCharacter("c-1");
    s.elapse(800ms);
    ASSERT_TRUE(s.sync->retryPending());
    // Empties the outbox directly, while the controller still has a retry pending and a failure
    // counted.
    s.db->clearOutboxRows({PushSync::rowId(s.db->pendingOutbox().front())});
    s.server.clearRequests();
    // Started by hand, without the delay. Finding nothing to send counts as success: the count
    // goes to zero and the pending retry is dropped.
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(s.endpoints(), QStringList({"ping"}));
    EXPECT_EQ(s.sync->attempts(), 0);
    EXPECT_FALSE(s.sync->retryPending());
    EXPECT_EQ(s.onlineReports.back(), true);
}

TEST(SyncFlush, WithoutATokenNothingHappens)
{
    SyncFixture s;
    // The controller reads the token through a callback, so clearing it here takes effect although
    // the controller already exists.
    s.token.clear();
    s.queueCharacter("c-1");
    s.elapse(800ms);
    EXPECT_TRUE(s.server.requests().isEmpty());
    EXPECT_EQ(s.outboxCount(), 1);
    EXPECT_TRUE(s.log.lines().isEmpty());
    // Without a token no ping goes out either, so nothing is learned about the connection and
    // nothing is reported.
    EXPECT_TRUE(s.onlineReports.empty());
    EXPECT_TRUE(s.timers.pendingDelays().empty());
}

TEST(SyncFlush, AFlushRequestedWhileAnotherRunsIsDropped)
{
    SyncFixture s;
    s.queueCharacter("c-1");
    // The slow ping keeps the first flush under way while the second is asked for.
    s.server.scriptOnce("ping", ScriptedReply::json(200, Json{{"ok", true}}).delayed(200));
    QFuture<void> first = s.sync->flush();
    QFuture<void> second = s.sync->flush();
    // The second future comes back already finished: the call is neither queued behind the first
    // flush nor joined to it.
    EXPECT_TRUE(second.isFinished());
    EXPECT_FALSE(first.isFinished());
    EXPECT_TRUE(s.finish(first));
    EXPECT_EQ(s.endpoints(), QStringList({"ping", "push"}));
}

TEST(SyncFlush, ThePushGoesToTheServerThatWasPinged)
{
    SyncFixture s;
    FakeServer other;
    ASSERT_TRUE(other.start());
    s.sync.reset(); // lets go of the outbox hook before the new controller takes it
    // Only the first read gives the local server. A flush that read the choice again before its
    // push would send the push to `other`.
    int reads = 0;
    SyncController::Sources sources;
    // The server choice changes while the flush is under way.
    sources.readApiEnv = [&reads] { return reads++ == 0 ? ApiEnv::local : ApiEnv::production; };
    sources.readToken = [&s] { return s.token; };
    sources.siteRoots = {s.server.siteRoot(), other.siteRoot()};
    sources.remoteOptions.standard = {500ms, 500ms, 500ms};
    // This controller has none of the callbacks the fixture normally sets, so pulls and online
    // reports are not counted in this test.
    s.sync = std::make_unique<SyncController>(*s.db, s.folder, sources, s.log, s.timers);
    s.queueCharacter("c-1");
    ASSERT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(s.endpoints(), QStringList({"ping", "push"}));
    EXPECT_TRUE(other.requests().isEmpty());
    EXPECT_EQ(s.outboxCount(), 0);
}

TEST(SyncFlush, AChangeQueuedDuringThePushKeepsItsNewRowAndRestartsTheDelay)
{
    SyncFixture s;
    s.queueCharacter("c-1");
    // The handler runs after the push was sent and before its reply, which is the moment when a
    // new edit could be lost.
    s.server.script("push", [&](const RecordedRequest& request) {
        s.db->enqueueOutbox("character", "c-1"); // edited again while the push is on its way
        return s.server.service().handle(request);
    });
    s.elapse(800ms);
    const std::vector<RowMap> left = s.db->pendingOutbox();
    // The reply accepts c-1, but only the row that was sent may be removed. Clearing by identifier
    // would also drop the newer edit.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(columnOf(left.front(), "entity_uuid").toText(), "c-1");
    // The new row starts a normal 800 ms delay and not a retry, since the push itself succeeded.
    EXPECT_EQ(s.timers.pendingDelays(), std::vector<std::int64_t>({800}));
    EXPECT_EQ(s.pulls, 1);
}

TEST(SyncFlush, BadPushRepliesKeepEveryRowAndRetry)
{
    struct Case
    {
        const char* name;
        ScriptedReply reply;
        QString message; // empty: the HTTP client's own wording
    };
    // In the case that names c-9 the push carries only c-1 and c-2, so no row can be singled out
    // and the whole push counts as failed.
    const std::vector<Case> cases = {
        {"not json", ScriptedReply::text(200, "text/plain", "all good"), kNotJsonMessage},
        {"json with a wrong content type", ScriptedReply::text(200, "text/html", R"({"ok":true})"),
         kNotJsonMessage},
        {"json that is not an object", ScriptedReply::json(200, Json::array({1, 2})), kNotJsonMessage},
        {"html error page",
         ScriptedReply::text(502, "text/html", "<html><body>Bad gateway</body></html>"),
         {}},
        {"json error page", ScriptedReply::json(503, Json{{"ok", false}, {"error", "Down for maintenance."}}),
         "Down for maintenance."},
        {"ok false", ScriptedReply::json(200, Json{{"ok", false}}), "Request failed."},
        {"session over", ScriptedReply::json(401, Json{{"ok", false}, {"error", "Please log in."}}),
         "Please log in."},
        {"refused without naming an entry",
         ScriptedReply::json(400, Json{{"ok", false}, {"error", "Bad push."}}), "Bad push."},
        {"refused naming an entry it does not carry",
         ScriptedReply::json(400, Json{{"ok", false},
                                       {"error", "Bad entry."},
                                       {"entry", Json{{"list", "characters"}, {"uuid", "c-9"}}}}),
         "Bad entry."},
        {"closed connection", ScriptedReply::drop(), {}},
        {"cut short", ScriptedReply::truncated(), {}},
        {"never ends", ScriptedReply::hang(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncFixture s;
        s.server.script("push", c.reply);
        s.queueCharacter("c-1");
        s.queueCharacter("c-2");
        // A reply cut short also leaves the client waiting for the rest, so it needs the time
        // limit to elapse just as a hanging one does.
        if (c.reply.mode == ScriptedReply::Mode::hang || c.reply.mode == ScriptedReply::Mode::truncate)
            s.elapseStalling(800ms, "push");
        else
            s.elapse(800ms);
        ASSERT_EQ(s.log.lines().size(), 2);
        if (c.message.isEmpty())
            EXPECT_TRUE(s.log.lines().at(0).startsWith("Push failed: ")) << s.log.lines().at(0).toStdString();
        else
            EXPECT_EQ(s.log.lines().at(0), "Push failed: " + c.message);
        // Even where the wording is not fixed, some reason must follow the prefix.
        EXPECT_GT(s.log.lines().at(0).size(), QString("Push failed: ").size());
        EXPECT_EQ(s.log.lines().at(1), "Push retry scheduled in 1s (attempt 1)");
        EXPECT_EQ(s.outboxCount(), 2);
        EXPECT_EQ(s.pulls, 0);
        EXPECT_FALSE(s.log.everything().contains(s.token));

        // The rows wait for the next flush, which sends them once the server behaves.
        s.server.clearScripts();
        // The retry was set for one second, so this runs it against the server's normal handling.
        s.elapse(1s);
        EXPECT_EQ(s.outboxCount(), 0);
        EXPECT_EQ(s.pushedUuids(), QStringList({"c-1", "c-2"}));
    }
}

TEST(SyncFlush, AReplyWithoutResultsAcceptsEveryRow)
{
    SyncFixture s;
    // `results` is a string here. A value of the wrong type is treated as if it were absent, and
    // with no refusals named every row counts as accepted.
    s.server.script("push", ScriptedReply::json(200, Json{{"ok", true}, {"results", "nope"}}));
    s.queueCharacter("c-1");
    s.elapse(800ms);
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(s.pulls, 1);
}

TEST(SyncFlush, TheTokenNeverReachesTheLog)
{
    SyncFixture s;
    // The server puts the request's own authorization header into its error text, which the
    // controller then logs.
    s.server.script("push", [&](const RecordedRequest& request) {
        const QString echoed = QString::fromUtf8(request.header("authorization"));
        return ScriptedReply::json(400, Json{{"ok", false}, {"error", "Refused " + echoed.toStdString()}});
    });
    s.queueCharacter("c-1");
    s.elapse(800ms);
    // The server's message is kept, with only the token itself replaced.
    EXPECT_EQ(s.log.lines().at(0), "Push failed: Refused Bearer [token]");
    EXPECT_FALSE(s.log.everything().contains(s.token));
}

TEST(SyncFlush, TheFlushWaitsForItsPullAndLogsAFailedOne)
{
    SyncFixture s;
    // Lets the test decide when the pull ends and how.
    QPromise<void> pull;
    s.sync->onPushed = [&] {
        // Started only when the controller asks for the pull, so the wait below knows that the
        // push has been accepted.
        pull.start();
        return pull.future();
    };
    s.queueCharacter("c-1");
    QFuture<void> flush = s.sync->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pull.future().isStarted(); }, 3000));
    // The controller is already free for another flush while the pull runs; only the future
    // returned to the caller stays open.
    EXPECT_FALSE(s.sync->flushing());
    // Whatever the pushed flush had posted has run; only the pull is left to end it.
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_FALSE(flush.isFinished());
    // The exception must be set before `finish`, because a finished promise ignores it.
    pull.setException(std::make_exception_ptr(AuthException("Please log in.")));
    pull.finish();
    EXPECT_TRUE(s.finish(flush));
    EXPECT_EQ(s.log.lines(), QStringList({"Post-push pull failed: Please log in."}));
    // The rows were accepted, so a failed pull gives no reason to push again.
    EXPECT_FALSE(s.sync->retryPending());
}

TEST(SyncFlush, ReturningToTheForegroundResetsTheBackOff)
{
    SyncFixture s;
    s.server.service().refuse("c-1");
    s.queueCharacter("c-1");
    s.elapse(800ms);
    // The first retry fails too, which makes the count 2 and sets the next retry for two seconds.
    s.elapse(1s);
    EXPECT_EQ(s.sync->attempts(), 2);
    s.sync->flushWhenOnline();
    EXPECT_EQ(s.sync->attempts(), 0);
    // The 800 ms delay is added beside the pending two-second retry, which stays; only the count
    // is reset.
    EXPECT_EQ(s.timers.pendingDelays(), std::vector<std::int64_t>({800, 2000}));
    s.elapse(800ms);
    // The refused push is attempt 1 again and waits one second, where the old count would have
    // made it attempt 3 with four seconds.
    EXPECT_EQ(s.log.lines().last(), "Push retry scheduled in 1s (attempt 1)");
}

TEST(SyncFlush, TheOutboxHookBelongsToTheControllerWhileItLives)
{
    SyncFixture s;
    int queued = 0;
    s.sync->onOutboxQueued = [&] { ++queued; };
    s.db->enqueueOutbox("character", "c-1");
    EXPECT_EQ(queued, 1);
    EXPECT_TRUE(s.sync->flushPending());
    // Destroying the controller must release the database hook and cancel the delay started above,
    // or either could call into an object that is gone.
    s.sync.reset();
    EXPECT_FALSE(bool(s.db->onOutboxChanged));
    EXPECT_TRUE(s.timers.pendingDelays().empty());
}

TEST(SyncAppearance, DefaultsAndStoredPreferences)
{
    SyncStore s;
    // Reads the settings straight from the store, so no controller or server is needed. Comparing
    // the dumped text checks the order of the keys as well as their values.
    EXPECT_EQ(json::dumpCompact(SyncController::currentAppearance(*s.db)),
              R"({"theme":"dark","theme_color":"","locale":"en","sheet_mode":"default","sidebar":"expanded",)"
              R"("mobile":{"swipe_enabled":true,"swipe_left":true,"swipe_right":true,"swipe_reverse":false,)"
              R"("lock_scroll":true,"sheet_orientation":"auto"}})");

    s.db->setSetting("theme_mode", "light");
    s.db->setSetting("theme_color", "#12ab34");
    s.db->setSetting("locale", "auto");
    s.db->setSetting("play_mode", "true");
    s.db->setSetting("sidebar_collapsed", "true");
    // Stored values are laid over the defaults: `swipe_left` changes in place, the unknown key
    // `extra` is kept at the end, and keys not stored keep their default.
    s.db->setSetting("mobile_prefs", R"({"extra":1,"swipe_left":false})");
    EXPECT_EQ(
        json::dumpCompact(SyncController::currentAppearance(*s.db)),
        R"({"theme":"light","theme_color":"#12ab34","locale":"auto","sheet_mode":"mobile","sidebar":"collapsed",)"
        R"("mobile":{"swipe_enabled":true,"swipe_left":false,"swipe_right":true,"swipe_reverse":false,)"
        R"("lock_scroll":true,"sheet_orientation":"auto","extra":1}})");

    // Text that does not parse, JSON that is not an object and blank text are each ignored as a
    // whole, leaving exactly the six default keys.
    for (const char* bad : {"not json", "[1]", "  "}) {
        s.db->setSetting("mobile_prefs", bad);
        EXPECT_EQ(SyncController::currentAppearance(*s.db)["mobile"].size(), 6u) << bad;
    }
}

TEST(SyncAppearance, AQueuedAppearanceRowSendsTheSettingsAndARefusalKeepsIt)
{
    SyncFixture s;
    s.db->setSetting("theme_mode", "light");
    s.db->enqueueOutbox("appearance", "account");
    s.db->enqueueOutbox("pins", "all");
    // An appearance row is refused under its type and identifier joined by a colon, while a
    // character is named by its identifier alone.
    s.server.service().refuse("appearance:account");
    s.elapse(800ms);
    const Json sent = s.server.requestsTo("push").at(0).json();
    EXPECT_EQ(sent["appearance"]["theme"], "light");
    // With nothing pinned the list is sent empty instead of being left out, so the server can tell
    // that there are no pins.
    EXPECT_EQ(sent["entity_pins"], Json::array());
    EXPECT_EQ(s.log.lines(), QStringList({"Push partially failed for: appearance:account"}));
    const std::vector<RowMap> left = s.db->pendingOutbox();
    // The pins row was accepted and is gone, which makes this a partial refusal: a pull runs and
    // the appearance row waits.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(columnOf(left.front(), "entity_type").toText(), "appearance");
    EXPECT_EQ(s.pulls, 1);
}

} // namespace
} // namespace rurevuru::test
