#include "data/sync/push_limits.h"
#include "data/sync/sync_controller.h"
#include "data/sync/sync_test_support.h"
#include "support/fake_dev_log.h"
#include "support/fake_server.h"
#include "support/fake_timer_source.h"

#include <QCoreApplication>
#include <QPromise>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace rurevuru::test {
namespace {

using namespace std::chrono_literals;

const QString kNotJsonMessage = QStringLiteral("The server did not return JSON. Check the API base URL.");

QFuture<void> doneFuture()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

struct SyncFixture : SyncStore
{
    FakeServer server;
    FakeDevLog log;
    FakeTimerSource timers;
    // The limits of the exchanges, which elapse only when a test moves these timers.
    FakeTimerSource limits;
    static constexpr std::chrono::milliseconds kReceive{500};
    FakeUser user;
    QString token;
    std::unique_ptr<SyncController> sync;
    std::vector<bool> onlineReports;
    QStringList notices;
    int pulls = 0;

    SyncFixture()
    {
        EXPECT_TRUE(server.start());
        user = server.service().addUser("ada@example.com", "ada", "pw");
        token = server.service().issueToken(user.uuid);
        makeSync();
    }

    // A controller as the program makes one at start.
    void makeSync()
    {
        SyncController::Sources sources;
        sources.readApiEnv = [] { return ApiEnv::local; };
        sources.readToken = [this] { return token; };
        sources.siteRoots = server.siteRoots();
        sources.remoteOptions.standard = {300ms, 400ms, kReceive};
        sources.remoteOptions.timers = &limits;
        sync = std::make_unique<SyncController>(*db, folder, sources, log, timers);
        sync->onOnlineChanged = [this](bool online) { onlineReports.push_back(online); };
        sync->onNotice = [this](const QString& notice) { notices << notice; };
        sync->onPushed = [this] {
            ++pulls;
            return doneFuture();
        };
    }

    void queueCharacter(const QString& uuid)
    {
        addCharacter(uuid, uuid);
        db->enqueueOutbox("character", uuid);
    }
    // Lets the flush that a timer started run to its end. A flush of a thousand rows takes
    // a sanitizer build on a busy machine close to three seconds: the wait allows more.
    bool settle()
    {
        return QTest::qWaitFor([this] { return !sync->flushing(); }, 10000);
    }
    bool finish(QFuture<void> flush)
    {
        return QTest::qWaitFor([&] { return flush.isFinished(); }, 3000);
    }
    void elapse(std::chrono::milliseconds by)
    {
        timers.advance(by);
        EXPECT_TRUE(settle());
    }
    // As elapse, for a flush whose exchange with `endpoint` gets no whole reply: once the
    // server has the request and the client waits on the reply, its limit elapses.
    void elapseStalling(std::chrono::milliseconds by, const QString& endpoint)
    {
        timers.advance(by);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !server.requestsTo(endpoint).isEmpty() &&
                       limits.pendingIntervals() == std::vector<std::int64_t>{kReceive.count()};
            },
            3000));
        limits.advance(kReceive);
        EXPECT_TRUE(settle());
    }
    QStringList endpoints() const
    {
        QStringList names;
        for (const RecordedRequest& request : server.requests())
            names << request.endpoint;
        return names;
    }
    QStringList pushedUuids(int index = -1) const
    {
        const QList<RecordedRequest> pushes = server.requestsTo("push");
        QStringList uuids;
        if (pushes.isEmpty())
            return uuids;
        const Json payload = pushes.at(index < 0 ? pushes.size() - 1 : index).json();
        for (const Json& entry : json::member(payload, "characters"))
            uuids << QString::fromStdString(entry["uuid"].get<std::string>());
        return uuids;
    }
};

TEST(SyncFlush, ThreeChangesWithinTheDelayGiveOneFlushAfterTheThird)
{
    SyncFixture s;
    s.queueCharacter("c-1");
    s.timers.advance(300ms);
    s.queueCharacter("c-2");
    s.timers.advance(300ms);
    s.queueCharacter("c-3");
    EXPECT_EQ(s.timers.pendingDelays(), std::vector<std::int64_t>({800}));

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
    const int rows = push_limits::maxEntries + 3;
    for (int i = 0; i < rows; ++i)
        s.queueCharacter(QStringLiteral("c-%1").arg(i, 4, 10, QLatin1Char('0')));
    int pushes = 0;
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
    EXPECT_EQ(s.pulls, 1);
    EXPECT_TRUE(s.sync->retryPending());
    EXPECT_TRUE(s.log.lines().contains("Push failed: Busy.")) << s.log.lines().join('\n').toStdString();

    s.server.clearScripts();
    s.server.clearRequests();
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
    const QString notes(2000, QLatin1Char('n'));
    for (int i = 0; i < 200; ++i) {
        const QString uuid = QStringLiteral("c-%1").arg(i, 3, 10, QLatin1Char('0'));
        s.addCharacter(uuid, uuid);
        runSql(*s.db, "UPDATE characters SET sheet_json = ? WHERE uuid = ?",
               QStringLiteral(R"({"notes":"%1"})").arg(notes), uuid);
        s.db->enqueueOutbox("character", uuid);
    }
    s.server.scriptOnce(
        "push",
        ScriptedReply::json(408, Json{{"ok", false}, {"error", "The request body came too slowly."}}));
    s.elapse(800ms);
    ASSERT_EQ(s.server.requestsTo("push").size(), 1);
    const qsizetype refused = s.server.requestsTo("push").front().body.size();
    EXPECT_EQ(s.outboxCount(), 200);
    EXPECT_TRUE(s.sync->retryPending());

    s.elapse(1s);
    const QList<RecordedRequest> pushes = s.server.requestsTo("push");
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
    const int rows = push_limits::maxEntries + 3;
    for (int i = 0; i < rows; ++i)
        s.queueCharacter(QStringLiteral("c-%1").arg(i, 4, 10, QLatin1Char('0')));
    s.server.script("push", [](const RecordedRequest&) {
        return ScriptedReply::json(503, Json{{"ok", false}, {"error", "Busy."}});
    });
    s.elapse(800ms);
    EXPECT_EQ(s.endpoints(), QStringList({"ping", "push"}));
    EXPECT_EQ(s.outboxCount(), rows);
    EXPECT_EQ(s.pulls, 0);
    EXPECT_TRUE(s.sync->retryPending());
}

TEST(SyncFlush, AFailedPingLeavesTheRowsAndSchedulesNoRetry)
{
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
        if (reply.mode == ScriptedReply::Mode::hang)
            s.elapseStalling(800ms, "ping");
        else
            s.elapse(800ms);
        EXPECT_EQ(s.log.lines(), QStringList({"Push skipped: no connection"}));
        EXPECT_EQ(s.onlineReports, std::vector<bool>({false}));
        EXPECT_EQ(s.outboxCount(), 1);
        EXPECT_TRUE(s.server.requestsTo("push").isEmpty());
        EXPECT_TRUE(s.timers.pendingDelays().empty());
        EXPECT_EQ(s.pulls, 0);
    }
}

TEST(SyncFlush, AFullRefusalBacksOffAndEachRetryStartsWithAPing)
{
    SyncFixture s;
    s.server.service().refuse("c-1");
    s.queueCharacter("c-1");
    s.elapse(800ms);
    EXPECT_EQ(s.log.lines(),
              QStringList({"Push partially failed for: c-1", "Push retry scheduled in 1s (attempt 1)"}));
    for (int seconds : {1, 2, 4, 8, 16, 32}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(s.timers.pendingDelays(), std::vector<std::int64_t>({seconds * 1000}));
        s.server.clearRequests();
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
    EXPECT_EQ(s.sync->attempts(), 0);
    EXPECT_TRUE(s.timers.pendingDelays().empty());
}

TEST(SyncFlush, RetryDelaysDoubleUpToThirtyTwoSeconds)
{
    const std::vector<int> expected = {1, 2, 4, 8, 16, 32, 32, 32};
    for (int attempts = 0; attempts < int(expected.size()); ++attempts)
        EXPECT_EQ(SyncController::retryDelay(attempts).count(), expected[attempts]);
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
    s.db->clearOutboxRows({PushSync::rowId(s.db->pendingOutbox().front())});
    s.server.clearRequests();
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(s.endpoints(), QStringList({"ping"}));
    EXPECT_EQ(s.sync->attempts(), 0);
    EXPECT_FALSE(s.sync->retryPending());
    EXPECT_EQ(s.onlineReports.back(), true);
}

TEST(SyncFlush, WithoutATokenNothingHappens)
{
    SyncFixture s;
    s.token.clear();
    s.queueCharacter("c-1");
    s.elapse(800ms);
    EXPECT_TRUE(s.server.requests().isEmpty());
    EXPECT_EQ(s.outboxCount(), 1);
    EXPECT_TRUE(s.log.lines().isEmpty());
    EXPECT_TRUE(s.onlineReports.empty());
    EXPECT_TRUE(s.timers.pendingDelays().empty());
}

TEST(SyncFlush, AFlushRequestedWhileAnotherRunsIsDropped)
{
    SyncFixture s;
    s.queueCharacter("c-1");
    s.server.scriptOnce("ping", ScriptedReply::json(200, Json{{"ok", true}}).delayed(200));
    QFuture<void> first = s.sync->flush();
    QFuture<void> second = s.sync->flush();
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
    int reads = 0;
    SyncController::Sources sources;
    // The server choice changes while the flush is under way.
    sources.readApiEnv = [&reads] { return reads++ == 0 ? ApiEnv::local : ApiEnv::production; };
    sources.readToken = [&s] { return s.token; };
    sources.siteRoots = {s.server.siteRoot(), other.siteRoot()};
    sources.remoteOptions.standard = {500ms, 500ms, 500ms};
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
    s.server.script("push", [&](const RecordedRequest& request) {
        s.db->enqueueOutbox("character", "c-1"); // edited again while the push is on its way
        return s.server.service().handle(request);
    });
    s.elapse(800ms);
    const std::vector<RowMap> left = s.db->pendingOutbox();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(columnOf(left.front(), "entity_uuid").toText(), "c-1");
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
        if (c.reply.mode == ScriptedReply::Mode::hang || c.reply.mode == ScriptedReply::Mode::truncate)
            s.elapseStalling(800ms, "push");
        else
            s.elapse(800ms);
        ASSERT_EQ(s.log.lines().size(), 2);
        if (c.message.isEmpty())
            EXPECT_TRUE(s.log.lines().at(0).startsWith("Push failed: ")) << s.log.lines().at(0).toStdString();
        else
            EXPECT_EQ(s.log.lines().at(0), "Push failed: " + c.message);
        EXPECT_GT(s.log.lines().at(0).size(), QString("Push failed: ").size());
        EXPECT_EQ(s.log.lines().at(1), "Push retry scheduled in 1s (attempt 1)");
        EXPECT_EQ(s.outboxCount(), 2);
        EXPECT_EQ(s.pulls, 0);
        EXPECT_FALSE(s.log.everything().contains(s.token));

        // The rows wait for the next flush, which sends them once the server behaves.
        s.server.clearScripts();
        s.elapse(1s);
        EXPECT_EQ(s.outboxCount(), 0);
        EXPECT_EQ(s.pushedUuids(), QStringList({"c-1", "c-2"}));
    }
}

TEST(SyncFlush, AReplyWithoutResultsAcceptsEveryRow)
{
    SyncFixture s;
    s.server.script("push", ScriptedReply::json(200, Json{{"ok", true}, {"results", "nope"}}));
    s.queueCharacter("c-1");
    s.elapse(800ms);
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(s.pulls, 1);
}

TEST(SyncFlush, TheTokenNeverReachesTheLog)
{
    SyncFixture s;
    s.server.script("push", [&](const RecordedRequest& request) {
        const QString echoed = QString::fromUtf8(request.header("authorization"));
        return ScriptedReply::json(400, Json{{"ok", false}, {"error", "Refused " + echoed.toStdString()}});
    });
    s.queueCharacter("c-1");
    s.elapse(800ms);
    EXPECT_EQ(s.log.lines().at(0), "Push failed: Refused Bearer [token]");
    EXPECT_FALSE(s.log.everything().contains(s.token));
}

TEST(SyncFlush, TheFlushWaitsForItsPullAndLogsAFailedOne)
{
    SyncFixture s;
    QPromise<void> pull;
    s.sync->onPushed = [&] {
        pull.start();
        return pull.future();
    };
    s.queueCharacter("c-1");
    QFuture<void> flush = s.sync->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pull.future().isStarted(); }, 3000));
    EXPECT_FALSE(s.sync->flushing());
    // Whatever the pushed flush had posted has run; only the pull is left to end it.
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_FALSE(flush.isFinished());
    pull.setException(std::make_exception_ptr(AuthException("Please log in.")));
    pull.finish();
    EXPECT_TRUE(s.finish(flush));
    EXPECT_EQ(s.log.lines(), QStringList({"Post-push pull failed: Please log in."}));
    EXPECT_FALSE(s.sync->retryPending());
}

TEST(SyncFlush, ReturningToTheForegroundResetsTheBackOff)
{
    SyncFixture s;
    s.server.service().refuse("c-1");
    s.queueCharacter("c-1");
    s.elapse(800ms);
    s.elapse(1s);
    EXPECT_EQ(s.sync->attempts(), 2);
    s.sync->flushWhenOnline();
    EXPECT_EQ(s.sync->attempts(), 0);
    EXPECT_EQ(s.timers.pendingDelays(), std::vector<std::int64_t>({800, 2000}));
    s.elapse(800ms);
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
    s.sync.reset();
    EXPECT_FALSE(bool(s.db->onOutboxChanged));
    EXPECT_TRUE(s.timers.pendingDelays().empty());
}

// --- Rows set aside until they change ---

// Counts the statements run on the store whose text, with their values bound, holds the
// quoted value: every read of a row by that identifier.
class StatementsNaming
{
public:
    StatementsNaming(sqlite3* db, const QByteArray& value)
        : m_db(db), m_value("'" + value.toStdString() + "'")
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementsNaming::traced, this);
    }
    ~StatementsNaming() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementsNaming(const StatementsNaming&) = delete;
    StatementsNaming& operator=(const StatementsNaming&) = delete;

    int count() const { return m_count; }

private:
    static int traced(unsigned, void* self, void* statement, void*)
    {
        auto* me = static_cast<StatementsNaming*>(self);
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && std::string_view(sql).find(me->m_value) != std::string_view::npos)
            ++me->m_count;
        sqlite3_free(sql);
        return 0;
    }

    sqlite3* m_db;
    std::string m_value;
    int m_count = 0;
};

// Every character of every push, in order.
QStringList everyPushedUuid(const SyncFixture& s)
{
    QStringList uuids;
    for (int i = 0; i < s.server.requestsTo("push").size(); ++i)
        uuids << s.pushedUuids(i);
    return uuids;
}

// One row too large for any push, queued between small ones: the small ones go, the user
// is told once which record and what to do, and later flushes leave it alone until it
// changes.
TEST(SyncSetAside, ARowTooLargeForAnyPushIsToldOnceAndNotEncodedAgain)
{
    SyncFixture s;
    s.queueCharacter("c-1");
    const QString sheet =
        QStringLiteral(R"({"notes":"%1"})").arg(QString(push_limits::maxBodyBytes + 1, 'x'));
    runSql(*s.db,
           "INSERT INTO characters (uuid, name, sheet_json, created_at, updated_at) "
           "VALUES ('big', 'Tome of Everything', ?, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')",
           sheet);
    s.db->enqueueOutbox("character", "big");
    s.queueCharacter("c-2");
    s.timers.advance(800ms);
    // Reading and measuring a row of 32 MB takes a loaded machine many seconds: the wait
    // only guards against a flush that never ends.
    ASSERT_TRUE(QTest::qWaitFor([&s] { return !s.sync->flushing(); }, 300'000));
    EXPECT_EQ(everyPushedUuid(s), QStringList({"c-1", "c-2"}));
    ASSERT_EQ(s.notices.size(), 1);
    EXPECT_TRUE(s.notices[0].contains(QString::fromUtf8("the character \u201CTome of Everything\u201D")))
        << s.notices[0].toStdString();
    EXPECT_TRUE(s.notices[0].startsWith("Too large to sync")) << s.notices[0].toStdString();
    EXPECT_TRUE(s.notices[0].contains("Shorten it or split it")) << s.notices[0].toStdString();
    EXPECT_EQ(s.outboxCount(), 1) << "kept, not deleted";
    EXPECT_FALSE(s.sync->retryPending());

    // Later flushes: no push carries it, none is sent for it alone, nobody is told again,
    // and the row is never read or encoded again.
    for (const bool withAnother : {true, false}) {
        SCOPED_TRACE(withAnother ? "beside another change" : "alone");
        s.server.clearRequests();
        if (withAnother)
            s.queueCharacter("c-3");
        const StatementsNaming readsOfIt(s.db->ready(), "big");
        EXPECT_TRUE(s.finish(s.sync->flush()));
        EXPECT_EQ(readsOfIt.count(), 0) << "a row set aside is encoded again";
        EXPECT_EQ(everyPushedUuid(s), withAnother ? QStringList({"c-3"}) : QStringList());
        EXPECT_EQ(s.notices.size(), 1);
        EXPECT_EQ(s.outboxCount(), 1);
    }

    // Shortened, it is a new change, and it goes.
    runSql(*s.db, "UPDATE characters SET sheet_json = '{}' WHERE uuid = 'big'");
    s.db->enqueueOutbox("character", "big");
    s.server.clearRequests();
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(everyPushedUuid(s), QStringList({"big"}));
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(s.notices.size(), 1);
}

// The server refuses a whole push for one entry it names: that entry is set aside and the
// user told, the rest goes at once, and the entry is tried again only once it changed.
TEST(SyncSetAside, AnEntryTheServerRefusesByNameDoesNotHoldTheRest)
{
    SyncFixture s;
    s.queueCharacter("c-1");
    s.queueCharacter("c-2");
    s.queueCharacter("c-3");
    s.server.scriptOnce(
        "push", ScriptedReply::json(400, Json{{"ok", false},
                                              {"error", "characters c-2: nested too deeply."},
                                              {"entry", Json{{"list", "characters"}, {"uuid", "c-2"}}}}));
    s.elapse(800ms);
    ASSERT_EQ(s.server.requestsTo("push").size(), 2);
    EXPECT_EQ(s.pushedUuids(0), QStringList({"c-1", "c-2", "c-3"}));
    EXPECT_EQ(s.pushedUuids(1), QStringList({"c-1", "c-3"}));
    const std::vector<RowMap> left = s.db->pendingOutbox();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(columnOf(left.front(), "entity_uuid").toText(), "c-2");
    ASSERT_EQ(s.notices.size(), 1);
    EXPECT_TRUE(s.notices[0].contains(QString::fromUtf8("the character \u201Cc-2\u201D")))
        << s.notices[0].toStdString();
    EXPECT_TRUE(s.notices[0].contains("nested too deeply")) << s.notices[0].toStdString();
    EXPECT_EQ(s.pulls, 1);
    EXPECT_FALSE(s.sync->retryPending());

    s.server.clearRequests();
    s.queueCharacter("c-4");
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(everyPushedUuid(s), QStringList({"c-4"}));
    EXPECT_EQ(s.notices.size(), 1);

    // A controller made again (the next start) still leaves it alone.
    s.sync.reset();
    s.makeSync();
    s.server.clearRequests();
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(s.endpoints(), QStringList({"ping"}));

    s.db->enqueueOutbox("character", "c-2");
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(everyPushedUuid(s), QStringList({"c-2"}));
    EXPECT_EQ(s.outboxCount(), 0);
}

// A key longer than the server accepts makes it refuse every push that carries it: such a
// row is set aside before any push, and the rest goes.
TEST(SyncSetAside, ARowWhoseKeyTheServerWouldRefuseIsSetAsideBeforeAnyPush)
{
    SyncFixture s;
    const QString longKey(push_limits::maxKeyBytes + 1, 'k');
    s.queueCharacter("c-1");
    s.queueCharacter(longKey);
    s.elapse(800ms);
    EXPECT_EQ(everyPushedUuid(s), QStringList({"c-1"}));
    EXPECT_EQ(s.outboxCount(), 1);
    ASSERT_EQ(s.notices.size(), 1);
    EXPECT_TRUE(s.notices[0].contains("identifier is longer than the server accepts"))
        << s.notices[0].toStdString();
    s.server.clearRequests();
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(s.endpoints(), QStringList({"ping"}));
    EXPECT_EQ(s.notices.size(), 1);
}

// A refusal naming an entry that the refused push did not carry (never queued, of another
// kind, a list the client never sends) sets nothing aside: the push failed, and is tried
// again as a whole.
TEST(SyncSetAside, ARefusalNamingNoEntryOfThePushSetsNothingAside)
{
    struct Case
    {
        const char* name;
        const char* list;
        const char* uuid;
    };
    const Case cases[] = {
        {"never queued", "characters", "c-9"},
        {"a queued key of another kind", "npcs", "c-2"},
        {"a list the client never sends", "monsters", "c-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncFixture s;
        s.queueCharacter("c-1");
        s.queueCharacter("c-2");
        s.server.scriptOnce(
            "push", ScriptedReply::json(400, Json{{"ok", false},
                                                  {"error", "Refused."},
                                                  {"entry", Json{{"list", c.list}, {"uuid", c.uuid}}}}));
        s.elapse(800ms);
        EXPECT_EQ(s.server.requestsTo("push").size(), 1);
        EXPECT_EQ(s.outboxCount(), 2);
        EXPECT_EQ(s.db->getSetting("sync_set_aside"), QString());
        EXPECT_TRUE(s.notices.isEmpty()) << s.notices.join('\n').toStdString();
        EXPECT_TRUE(s.sync->retryPending());

        s.elapse(1s);
        EXPECT_EQ(everyPushedUuid(s), QStringList({"c-1", "c-2", "c-1", "c-2"}));
        EXPECT_EQ(s.outboxCount(), 0);
    }
}

// A server that refuses entry after entry by name cannot make the client set the account's
// changes aside: past three refused entries the flush stops, nothing stays set aside, the
// outbox is as it was, and the user is told once, in the server's words.
TEST(SyncSetAside, AServerRefusingMoreThanAFewEntriesStopsTheFlushAndIsToldOnce)
{
    SyncFixture s;
    for (int i = 1; i <= 6; ++i)
        s.queueCharacter(QStringLiteral("c-%1").arg(i));
    // Refuses each push for its first character.
    s.server.script("push", [](const RecordedRequest& request) {
        const Json payload = request.json();
        const Json& first = json::member(payload, "characters").at(0);
        return ScriptedReply::json(400,
                                   Json{{"ok", false},
                                        {"error", "This account is read-only."},
                                        {"entry", Json{{"list", "characters"}, {"uuid", first["uuid"]}}}});
    });
    s.elapse(800ms);
    ASSERT_EQ(s.server.requestsTo("push").size(), SyncController::maxRefusedEntries + 1);
    EXPECT_EQ(s.outboxCount(), 6);
    EXPECT_EQ(s.db->getSetting("sync_set_aside"), QString()) << "nothing stays set aside";
    ASSERT_EQ(s.notices.size(), 1) << s.notices.join('\n').toStdString();
    EXPECT_EQ(s.notices[0],
              QString::fromUtf8("The server refuses this account\u2019s changes (This account is "
                                "read-only). They are kept on this device and sent again with the "
                                "next sync."));
    EXPECT_EQ(s.pulls, 0);
    EXPECT_FALSE(s.sync->retryPending()) << "the next flush comes with the next change";

    // The next flush meets the same refusal: the user is not told again.
    s.server.clearRequests();
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(s.server.requestsTo("push").size(), SyncController::maxRefusedEntries + 1);
    EXPECT_EQ(s.notices.size(), 1);

    // Once the server takes them, everything goes, none of it held back.
    s.server.clearScripts();
    s.server.clearRequests();
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(everyPushedUuid(s), QStringList({"c-1", "c-2", "c-3", "c-4", "c-5", "c-6"}));
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(s.notices.size(), 1);
}

// A few entries refused by name and a row too large for any push in one flush: each is set
// aside, and the user gets one message naming them all.
TEST(SyncSetAside, WhatOneFlushSetsAsideIsToldInOneMessage)
{
    SyncFixture s;
    const QString sheet =
        QStringLiteral(R"({"notes":"%1"})").arg(QString(push_limits::maxBodyBytes + 1, 'x'));
    runSql(*s.db,
           "INSERT INTO characters (uuid, name, sheet_json, created_at, updated_at) "
           "VALUES ('big', 'Tome of Everything', ?, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')",
           sheet);
    s.db->enqueueOutbox("character", "big");
    for (const char* uuid : {"c-1", "bad-1", "bad-2", "c-2"})
        s.queueCharacter(uuid);
    s.server.script("push", [](const RecordedRequest& request) {
        const Json payload = request.json();
        for (const Json& entry : json::member(payload, "characters")) {
            const std::string uuid = entry["uuid"].get<std::string>();
            if (uuid.rfind("bad-", 0) == 0)
                return ScriptedReply::json(400,
                                           Json{{"ok", false},
                                                {"error", "characters " + uuid + ": nested too deeply."},
                                                {"entry", Json{{"list", "characters"}, {"uuid", uuid}}}});
        }
        return ScriptedReply::json(200, Json{{"ok", true}});
    });
    s.timers.advance(800ms);
    ASSERT_TRUE(QTest::qWaitFor([&s] { return !s.sync->flushing(); }, 300'000));
    EXPECT_EQ(s.server.requestsTo("push").last().json()["characters"].size(), 2u);
    EXPECT_EQ(s.outboxCount(), 3);
    ASSERT_EQ(s.notices.size(), 1) << s.notices.join('\n').toStdString();
    const QString said = s.notices[0];
    EXPECT_TRUE(said.startsWith("Too large to sync: the character")) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8("Also kept on this device only, not synced: the character "
                                                "\u201Cbad-1\u201D and the character \u201Cbad-2\u201D.")))
        << said.toStdString();
}

TEST(SyncAppearance, DefaultsAndStoredPreferences)
{
    SyncStore s;
    EXPECT_EQ(json::dumpCompact(SyncController::currentAppearance(*s.db)),
              R"({"theme":"dark","theme_color":"","locale":"en","sheet_mode":"default","sidebar":"expanded",)"
              R"("mobile":{"swipe_enabled":true,"swipe_left":true,"swipe_right":true,"swipe_reverse":false,)"
              R"("lock_scroll":true,"sheet_orientation":"auto"}})");

    s.db->setSetting("theme_mode", "light");
    s.db->setSetting("theme_color", "#12ab34");
    s.db->setSetting("locale", "auto");
    s.db->setSetting("play_mode", "true");
    s.db->setSetting("sidebar_collapsed", "true");
    s.db->setSetting("mobile_prefs", R"({"extra":1,"swipe_left":false})");
    EXPECT_EQ(
        json::dumpCompact(SyncController::currentAppearance(*s.db)),
        R"({"theme":"light","theme_color":"#12ab34","locale":"auto","sheet_mode":"mobile","sidebar":"collapsed",)"
        R"("mobile":{"swipe_enabled":true,"swipe_left":false,"swipe_right":true,"swipe_reverse":false,)"
        R"("lock_scroll":true,"sheet_orientation":"auto","extra":1}})");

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
    s.server.service().refuse("appearance:account");
    s.elapse(800ms);
    const Json sent = s.server.requestsTo("push").at(0).json();
    EXPECT_EQ(sent["appearance"]["theme"], "light");
    EXPECT_EQ(sent["entity_pins"], Json::array());
    EXPECT_EQ(s.log.lines(), QStringList({"Push partially failed for: appearance:account"}));
    const std::vector<RowMap> left = s.db->pendingOutbox();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(columnOf(left.front(), "entity_type").toText(), "appearance");
    EXPECT_EQ(s.pulls, 1);
}

} // namespace
} // namespace rurevuru::test
