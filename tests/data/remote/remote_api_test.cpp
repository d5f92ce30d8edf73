/*
 * Runs the remote client against a local fake server and checks the requests it sends, the values
 * it returns, the message a user reads after a failure, and how an ended session cancels calls.
 * Calls return futures, and the helpers wait for them with the event loop running. The client's
 * time limits sit on fake timers, so a test starts a call, waits until the limit it expects is
 * pending and then advances the clock. Configuration, form encoding and the phase clock are also
 * tested alone, without a server.
 */
#include "data/remote/login_result.h"
#include "data/remote/remote_api.h"
#include "data/remote/request_session.h"
#include "support/fake_server.h"
#include "support/fake_timer_source.h"
#include "support/test_helpers.h"

#include <QMetaEnum>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

using namespace rurevuru;
using namespace rurevuru::test;
using namespace std::chrono_literals;

namespace {

// A recognisable token, so that tests can search messages for it and fail if it leaks into one.
const QString kSecret = QStringLiteral("SECRET-token-8f3e");
const QString kNotJson = QStringLiteral("The server did not return JSON. Check the API base URL.");

// Returns false when the time runs out. It says nothing about success, since a failed call is
// finished as well.
template <class T> bool settle(const QFuture<T>& future, int ms = 1500)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, ms);
}

// The message of a failed call; "(succeeded)" or "(still running)" otherwise.
template <class T> QString failureOf(QFuture<T> future)
{
    // Asking an unfinished future for its result would block this thread without running events,
    // so such a call has to leave here.
    if (!settle(future))
        return QStringLiteral("(still running)");
    try {
        // A future of void has no result to fetch; waitForFinished() rethrows a stored exception
        // just as result() does.
        if constexpr (std::is_void_v<T>)
            future.waitForFinished();
        else
            future.result();
    } catch (const AuthException& error) {
        return error.message;
    } catch (const std::exception& error) {
        // The prefix keeps an exception of another type from passing as the expected message, even
        // if its text is the same.
        return QStringLiteral("(other failure) ") + QString::fromUtf8(error.what());
    }
    return QStringLiteral("(succeeded)");
}

// Meant for calls that should succeed: a failed one rethrows its exception from result(), which
// ends the test as a failure.
template <class T> T resultOf(QFuture<T> future)
{
    EXPECT_TRUE(settle(future));
    return future.result();
}

} // namespace

namespace {

// Lets the system pick a free port by listening on 0, then closes it again, so that a connection
// to the returned number is refused.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

class RemoteApiTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // A limit for each phase, told apart by its length, on timers that move only when the
    // test moves them: a limit elapses when the test says, never by waiting.
    RemoteOptions shortLimits()
    {
        RemoteOptions options;
        // The order is connecting, sending, receiving. The catalog's 0 for sending means that
        // phase has no limit.
        options.standard = {kConnect, 200ms, kReceive};
        options.catalog = {kConnect, 0ms, kReceive};
        // The options hold a pointer to the fixture's timers, so calls made with them must not
        // outlive the fixture.
        options.timers = &limits;
        return options;
    }
    // Makes a new client on each use. Tests often call it as a temporary, so a future has to
    // complete after its client is gone.
    RemoteApi api(const QString& token = {}) { return RemoteApi(server.apiRoot(), token, shortLimits()); }

    // Waits until the server holds more than `requests` requests and the one exchange in
    // flight runs its receiving limit, started at least `starts` times in all (each byte that
    // arrives starts it again), then moves the timers on by `by`.
    void waitForReplyThenMove(qsizetype requests, int starts, std::chrono::milliseconds by)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The request count shows that the server has read this call. The lone 300 ms
                // interval rules out connecting and sending. The start count shows that bytes
                // already on their way have been noticed; if the timers moved earlier, such a byte
                // would restart the limit and the call would not time out.
                return server.requests().size() > requests &&
                       limits.pendingIntervals() == std::vector<std::int64_t>{kReceive.count()} &&
                       limits.starts() >= starts;
            },
            5000));
        limits.advance(by);
    }

    // These two must differ from each other and from the 200 ms for sending, because pending
    // limits are recognised by length alone.
    static constexpr std::chrono::milliseconds kConnect{100};
    static constexpr std::chrono::milliseconds kReceive{300};
    FakeServer server;
    FakeTimerSource limits;
};

} // namespace

TEST(ApiConfigTest, ApiRootDropsEveryTrailingSlash)
{
    for (const char* site : {"https://example.test", "https://example.test/", "https://example.test///"})
        EXPECT_EQ(ApiConfig::apiRootOf(QString::fromLatin1(site)),
                  QStringLiteral("https://example.test/api/desktop/"));
    // The first root belongs to the local environment, the second to production. A path in the
    // site root, here /dev, stays in front of the API path.
    const SiteRoots roots{QStringLiteral("http://127.0.0.1/dev/"), QStringLiteral("https://example.test")};
    EXPECT_EQ(ApiConfig::apiRoot(ApiEnv::local, roots), QStringLiteral("http://127.0.0.1/dev/api/desktop/"));
    EXPECT_TRUE(ApiConfig::apiRoot(ApiEnv::production).startsWith(QLatin1String("https://")));
    EXPECT_TRUE(ApiConfig::apiRoot(ApiEnv::local).contains(QLatin1String("127.0.0.1")));
}

TEST(ApiConfigTest, ParseAndNames)
{
    EXPECT_EQ(ApiConfig::parse(QStringLiteral("production")), ApiEnv::production);
    // The match is exact, with regard to case and spaces, and whatever does not match falls back
    // to local. A misspelt setting therefore does not select production.
    for (const char* other : {"local", "Production", "", " production"})
        EXPECT_EQ(ApiConfig::parse(QString::fromLatin1(other)), ApiEnv::local) << other;
    EXPECT_EQ(ApiConfig::nameOf(ApiEnv::local), QStringLiteral("local"));
    EXPECT_EQ(ApiConfig::nameOf(ApiEnv::production), QStringLiteral("production"));
}

TEST(ApiConfigTest, FormEncoding)
{
    EXPECT_EQ(ApiConfig::formEncode(QStringLiteral("aZ09-._~")), QByteArray("aZ09-._~"));
    // A space becomes a plus sign, so a real plus has to become %2B to stay distinct. The letter ä
    // is encoded as its two UTF-8 bytes, C3 and A4.
    EXPECT_EQ(ApiConfig::formEncode(QStringLiteral("a b+c&d=e/ä")), QByteArray("a+b%2Bc%26d%3De%2F%C3%A4"));
}

// Case and parameters such as the charset do not matter, and a +json suffix counts as JSON. The
// jsonp row shows that starting with application/json is not enough.
TEST(RemoteApiUnwrapTest, JsonContentTypes)
{
    for (const char* type : {"application/json", "application/json; charset=utf-8", "Application/JSON",
                             "application/problem+json", "text/json"})
        EXPECT_TRUE(RemoteApi::isJsonContentType(type)) << type;
    for (const char* type : {"", "text/html", "text/plain", "application/jsonp", "application/xml"})
        EXPECT_FALSE(RemoteApi::isJsonContentType(type)) << type;
}

struct FailureCase
{
    const char* name;
    ScriptedReply reply;
    QString expected; // empty: the client's own description, checked by `contains`
    // When set, the message is searched for this text instead of being compared with `expected`.
    const char* contains = nullptr;
    // The reply stalls once the receiving limit has started this many times: 2 for a reply
    // that never comes (connecting, then receiving), 3 once a part of it has arrived.
    int stallsAfter = 0;
};

TEST_F(RemoteApiTest, EveryFailureBecomesTheUsersMessage)
{
    // In the rows below status 500, a body that is not a JSON object sent as JSON gives kNotJson,
    // and a readable refusal gives its own error or "Request failed." The 5xx rows use the
    // server's error if there is one and otherwise the reason phrase of the status. A 400 fails
    // even though its body says ok.
    const std::vector<FailureCase> cases = {
        {"ok false without error", ScriptedReply::json(200, Json{{"ok", false}}), "Request failed."},
        {"ok false with null error", ScriptedReply::json(200, Json{{"ok", false}, {"error", nullptr}}),
         "Request failed."},
        {"ok false with error", ScriptedReply::json(200, Json{{"ok", false}, {"error", "Nope."}}), "Nope."},
        {"error that is a number", ScriptedReply::json(200, Json{{"ok", false}, {"error", 42}}), "42"},
        {"401 please log in", ScriptedReply::json(401, Json{{"ok", false}, {"error", "Please log in."}}),
         "Please log in."},
        {"400 without error", ScriptedReply::json(400, Json{{"ok", true}}), "Request failed."},
        {"404 html page", ScriptedReply::text(404, "text/html", "<html><body>Not Found</body></html>"),
         kNotJson},
        {"200 html page", ScriptedReply::text(200, "text/html", "<html></html>"), kNotJson},
        {"json body with a text content type", ScriptedReply::text(200, "text/plain", R"({"ok":true})"),
         kNotJson},
        {"broken json", ScriptedReply::text(200, "application/json", R"({"ok":tru)"), kNotJson},
        {"empty json body", ScriptedReply::text(200, "application/json", ""), kNotJson},
        {"json list", ScriptedReply::text(200, "application/json", "[1,2]"), kNotJson},
        {"json text", ScriptedReply::text(200, "application/json", R"("ok")"), kNotJson},
        {"503 with json error",
         ScriptedReply::json(503, Json{{"ok", false}, {"error", "Down for maintenance."}}),
         "Down for maintenance."},
        {"503 html page",
         ScriptedReply::text(503, "text/html", "<html>busy</html>"),
         {},
         "Service Unavailable"},
        {"500 json without error",
         ScriptedReply::json(500, Json{{"ok", false}}),
         {},
         "Internal Server Error"},
        {"500 json with null error",
         ScriptedReply::json(500, Json{{"error", nullptr}}),
         {},
         "Internal Server Error"},
        {"connection dropped", ScriptedReply::drop(), {}, "closed"},
        {"reply never comes", ScriptedReply::hang(), "The server sent nothing for 300 ms.", nullptr, 2},
        {"reply never ends", ScriptedReply::truncated(), "The server sent nothing for 300 ms.", nullptr, 3},
    };
    // The account and the catalog are read on a worker; they fail as every other call does.
    const std::vector<std::pair<QString, std::function<QFuture<Json>(const RemoteApi&)>>> endpoints = {
        {QStringLiteral("ping"), [](const RemoteApi& remote) { return remote.ping(); }},
        {QStringLiteral("pull"), [](const RemoteApi& remote) { return remote.pull(); }},
        {QStringLiteral("catalog"), [](const RemoteApi& remote) { return remote.catalogPull(QString()); }},
    };
    // Runs the 20 rows against the 3 endpoints, 60 calls in all, so a new row has to hold for both
    // ways of reading a reply.
    for (const auto& [endpoint, call] : endpoints) {
        for (const FailureCase& row : cases) {
            // Scripts set with script() stay in force, so those of the previous row have to go
            // first.
            server.clearScripts();
            server.script(endpoint, row.reply);
            // Both counters run on through the whole test, so their values before the call are the
            // base for what this call adds.
            const qsizetype sent = server.requests().size();
            const int started = limits.starts();
            QFuture<Json> reply = call(api(kSecret));
            // With 10 starts so far, a reply that never comes is stuck after start 12 (connecting,
            // receiving), and a truncated one after start 13, when its first part has restarted
            // the limit. Moving on by the full 300 ms then lets the limit elapse.
            if (row.stallsAfter > 0)
                waitForReplyThenMove(sent, started + row.stallsAfter, kReceive);
            const QString message = failureOf(reply);
            const std::string name = endpoint.toStdString() + ": " + row.name;
            if (row.contains == nullptr)
                EXPECT_EQ(message, row.expected) << name;
            else
                EXPECT_TRUE(message.contains(QLatin1String(row.contains)))
                    << name << ": " << message.toStdString();
            // Checked for each row, since the calls carry the token and some failure texts come
            // from the network layer.
            EXPECT_FALSE(message.contains(kSecret)) << name;
            EXPECT_FALSE(message.isEmpty()) << name;
        }
    }
}

// The account's snapshot is read off the interface thread, and a handler given a context still
// runs on the context's thread, with the value or the failure.
TEST_F(RemoteApiTest, APullIsReadOnAWorkerAndHandedBackToTheContext)
{
    QObject context;
    QThread* readOn = nullptr;
    QThread* handledOn = nullptr;
    server.scriptOnce(QStringLiteral("pull"), ScriptedReply::json(200, Json{{"ok", true}, {"n", 7}}));
    QFuture<Json> pulled = api().pull();
    QFuture<void> read = pulled.then([&](const Json&) { readOn = QThread::currentThread(); });
    QString seen;
    QFuture<void> handled = pulled.then(&context, [&](const Json& reply) {
        handledOn = QThread::currentThread();
        seen = json::textOf(reply["n"]);
    });
    EXPECT_TRUE(settle(read));
    EXPECT_TRUE(settle(handled));
    EXPECT_NE(readOn, QThread::currentThread());
    EXPECT_EQ(handledOn, QThread::currentThread());
    EXPECT_EQ(seen, QStringLiteral("7"));

    // The JSON breaks off early, so this failure comes from reading the reply and not from the
    // server's status, and it still has to reach the handler on the context's thread.
    server.scriptOnce(QStringLiteral("catalog"),
                      ScriptedReply::text(200, "application/json", R"({"ok":tru)"));
    QString failure;
    QFuture<void> failed = api()
                               .catalogPull(QString())
                               .then(&context, [&](const Json&) { failure = QStringLiteral("(succeeded)"); })
                               .onFailed(&context, [&](const AuthException& error) {
                                   handledOn = QThread::currentThread();
                                   failure = error.message;
                               });
    EXPECT_TRUE(settle(failed));
    EXPECT_EQ(failure, kNotJson);
    EXPECT_EQ(handledOn, QThread::currentThread());
}

// A reply of several megabytes (a whole account) is taken a piece at a time as it comes, and
// every piece lands in its place.
TEST_F(RemoteApiTest, AWholeAccountsPullArrivesWholeInPieces)
{
    // About 5.4 MB: 6000 records with 900 characters each. The uuid and the changing letter differ
    // from one record to the next, so a lost, doubled or swapped piece breaks the final
    // comparison.
    Json characters = Json::array();
    for (int i = 0; i < 6000; ++i)
        characters.push_back(
            Json{{"uuid", "c" + std::to_string(i)}, {"data_json", std::string(900, char('a' + i % 26))}});
    server.scriptOnce(QStringLiteral("pull"),
                      ScriptedReply::json(200, Json{{"ok", true}, {"characters", characters}}));
    QObject context;
    Json seen;
    QFuture<void> handled = api().pull().then(&context, [&](const Json& reply) { seen = reply; });
    // The wait is longer than the usual 1.5 s because of the size. The client's own limits cannot
    // interfere, as nobody advances the fake timers.
    EXPECT_TRUE(settle(handled, 20000));
    EXPECT_EQ(seen["characters"], characters);
}

// The server never answers: ending the session the calls were started for aborts them at
// once, whichever kind of call (read on a worker or not), and a call started for a session
// that has ended is aborted as it starts. A call of another session goes on.
TEST_F(RemoteApiTest, ASessionsEndAbortsItsCallsInFlight)
{
    // Without an answer from the server, these calls can finish only by being aborted.
    for (const char* endpoint : {"pull", "catalog", "push", "me"})
        server.script(QString::fromLatin1(endpoint), ScriptedReply::hang());
    auto session = std::make_shared<RequestSession>();
    auto other = std::make_shared<RequestSession>();
    RemoteApi client = api(kSecret);
    client.setSession(session);
    RemoteApi otherClient = api(kSecret);
    otherClient.setSession(other);
    const QFuture<Json> pulled = client.pull();
    const QFuture<Json> catalog = client.catalogPull(QString());
    const QFuture<Json> pushed = client.pushEncoded("{}");
    const QFuture<LocalUser> me = otherClient.me();
    // Makes sure that the four calls have reached the server, so that end() meets exchanges in
    // flight and not ones that have yet to start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 4; }, 5000));

    session->end();
    const QString cancelled = QStringLiteral("The session ended before the server answered.");
    EXPECT_EQ(failureOf(pulled), cancelled);
    EXPECT_EQ(failureOf(catalog), cancelled);
    EXPECT_EQ(failureOf(pushed), cancelled);
    EXPECT_FALSE(me.isFinished()) << "another session's call is not touched";
    // No script makes ping hang, so it would succeed if it were sent normally; the message can
    // only come from the ended session.
    EXPECT_EQ(failureOf(client.ping()), cancelled) << "started after the end";
    other->end();
    EXPECT_EQ(failureOf(me), cancelled);
}

TEST_F(RemoteApiTest, AcceptedEnvelopes)
{
    // Only the JSON boolean false marks a refusal. The text "false" does not, and the reply comes
    // back unchanged.
    server.script(QStringLiteral("ping"), ScriptedReply::json(200, Json{{"ok", "false"}, {"n", 1}}));
    EXPECT_EQ(resultOf(api().ping()), (Json{{"ok", "false"}, {"n", 1}}));
    // A missing `ok` is accepted too, and so is a success status other than 200.
    server.script(QStringLiteral("ping"), ScriptedReply::json(201, Json{{"n", 2}}));
    EXPECT_EQ(resultOf(api().ping()), (Json{{"n", 2}}));
    server.script(QStringLiteral("ping"),
                  ScriptedReply::text(200, "application/json; charset=utf-8", R"({"ok":true,"w":"\u00e9"})"));
    EXPECT_EQ(resultOf(api().ping())["w"], "\xC3\xA9");
    // A slow answer inside the limit is not a time-out.
    server.script(QStringLiteral("ping"), ScriptedReply::json(200, Json{{"ok", true}}).delayed(120));
    const qsizetype sent = server.requests().size();
    const int started = limits.starts();
    QFuture<Json> slow = api().ping();
    // Two starts, connecting and receiving, mean that the request is out and the client is
    // waiting. Moving on by 299 of the 300 ms stays just inside the limit.
    waitForReplyThenMove(sent, started + 2, kReceive - 1ms);
    EXPECT_EQ(failureOf(slow), QStringLiteral("(succeeded)"));
}

TEST_F(RemoteApiTest, UnreachableServersNameTheApiRoot)
{
    // Nothing listens on this port, so the connection is refused at once and no time limit is
    // involved.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort());
    const RemoteApi local(ApiConfig::apiRootOf(refused), kSecret, shortLimits());
    EXPECT_EQ(failureOf(local.ping()), QStringLiteral("Could not reach http://127.0.0.1:%1/api/desktop/. "
                                                      "Start the local server: ./run, or scripts/server start.")
                                           .arg(closedPort() == 0 ? 0 : QUrl(refused).port()));

    const QString elsewhere = QStringLiteral("http://localhost:%1").arg(QUrl(refused).port());
    const RemoteApi remote(ApiConfig::apiRootOf(elsewhere), kSecret, shortLimits());
    EXPECT_EQ(failureOf(remote.me()),
              QStringLiteral("Could not reach %1/api/desktop/. Check your network.").arg(elsewhere));
}

TEST_F(RemoteApiTest, ConnectTimeOutIsUnreachable)
{
    UnansweredPort port;
    // The test needs a port where connecting neither succeeds nor is refused; where the system
    // cannot provide that, it is skipped.
    if (!port.start())
        GTEST_SKIP() << "this system answers every handshake";
    const QString root = ApiConfig::apiRootOf(port.siteRoot());
    QFuture<Json> call = RemoteApi(root, kSecret, shortLimits()).ping();
    // Checked straight after the call, before any events run, so the connecting limit has to start
    // together with the call.
    ASSERT_EQ(limits.pendingIntervals(), std::vector<std::int64_t>{kConnect.count()});
    limits.advance(kConnect);
    EXPECT_EQ(failureOf(call),
              QStringLiteral("Could not reach ") + root + QStringLiteral(". Start the local server: ./run, or scripts/server start."));
}

// Which limit fires after a sequence of exchange events, if any, once 100 ms have passed.
static QString expiryAfter(bool hasBody, const std::function<void(ExchangeClock&)>& events)
{
    FakeTimerSource timers;
    // The three limits are equal, so advancing by 100 ms lets whichever phase is current expire,
    // and the phase in the signal tells which one it was.
    ExchangeClock clock({100ms, 100ms, 100ms}, hasBody, timers);
    QString fired = QStringLiteral("none");
    QObject::connect(&clock, &ExchangeClock::expired, [&](ExchangeClock::Phase phase) {
        // The phase is kept as its name, so a failed comparison prints a readable word instead of
        // a number.
        fired = QString::fromLatin1(QMetaEnum::fromType<ExchangeClock::Phase>().valueToKey(int(phase)));
    });
    clock.start();
    events(clock);
    timers.advance(100ms);
    return fired;
}

TEST(ExchangeClockTest, EachPhaseHasItsOwnLimit)
{
    EXPECT_EQ(expiryAfter(false, [](ExchangeClock&) {}), QStringLiteral("connecting"));
    // With no body there is nothing to send, so the made connection leads straight to receiving.
    // With a body, as in the next check, it leads to sending.
    EXPECT_EQ(expiryAfter(false, [](ExchangeClock& c) { c.connectionMade(); }), QStringLiteral("receiving"));
    EXPECT_EQ(expiryAfter(true, [](ExchangeClock& c) { c.connectionMade(); }), QStringLiteral("sending"));
    EXPECT_EQ(expiryAfter(true,
                          [](ExchangeClock& c) {
                              c.connectionMade();
                              // With 10 of 20 bytes sent, the exchange remains in the sending
                              // phase.
                              c.bytesSent(10, 20);
                          }),
              QStringLiteral("sending"));
    EXPECT_EQ(expiryAfter(true,
                          [](ExchangeClock& c) {
                              c.connectionMade();
                              // Once the sent count reaches the total, the wait for the answer
                              // begins and the receiving limit takes over.
                              c.bytesSent(20, 20);
                          }),
              QStringLiteral("receiving"));
    // An early answer ends the sending phase.
    EXPECT_EQ(expiryAfter(true, [](ExchangeClock& c) { c.bytesArriving(); }), QStringLiteral("receiving"));
    // After stop() no limit is left running, so the same 100 ms pass without a signal.
    EXPECT_EQ(expiryAfter(false, [](ExchangeClock& c) { c.stop(); }), QStringLiteral("none"));
}

TEST(ExchangeClockTest, ProgressRestartsTheLimitAndZeroMeansNone)
{
    // Progress every 900 ms for 3.6 s never lets a 1 s silence limit fire; silence does.
    FakeTimerSource timers;
    ExchangeClock clock({1000ms, 1000ms, 1000ms}, true, timers);
    bool fired = false;
    QObject::connect(&clock, &ExchangeClock::expired, [&] { fired = true; });
    clock.start();
    clock.connectionMade();
    // Four steps of 900 ms add up to 3.6 s, but each report of sent bytes starts the 1 s limit
    // afresh, so the silence is never longer than 900 ms.
    for (int i = 1; i <= 4; ++i) {
        timers.advance(900ms);
        clock.bytesSent(i, 100);
    }
    EXPECT_FALSE(fired);
    // Checks the exact edge, counted from the last progress: 999 ms is still inside the limit, and
    // the next millisecond reaches it.
    timers.advance(999ms);
    EXPECT_FALSE(fired);
    timers.advance(1ms);
    EXPECT_TRUE(fired);

    // The middle value, 0, is the sending limit. Having a body, the exchange enters that phase on
    // connecting and stays there, as no bytes are reported, so a whole hour passes without expiry.
    ExchangeClock unlimited({100ms, 0ms, 100ms}, true, timers);
    bool unlimitedFired = false;
    QObject::connect(&unlimited, &ExchangeClock::expired, [&] { unlimitedFired = true; });
    unlimited.start();
    unlimited.connectionMade();
    timers.advance(1h);
    EXPECT_FALSE(unlimitedFired);
}

TEST_F(RemoteApiTest, HeadersAndBearerToken)
{
    // Each call is waited for before the next one starts, which fixes the order in which the
    // server records them; the indices below rely on it.
    EXPECT_TRUE(settle(api().ping()));
    EXPECT_TRUE(settle(api(QString()).clientVersion()));
    EXPECT_TRUE(settle(api(kSecret).pull()));
    const QList<RecordedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 3);
    for (const RecordedRequest& request : seen) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.header("accept"), "application/json");
        // The content type is sent with GET requests too, although they have no body.
        EXPECT_EQ(request.header("content-type"), "application/json");
        EXPECT_TRUE(request.body.isEmpty());
    }
    EXPECT_EQ(seen[0].path, QStringLiteral("/api/desktop/ping"));
    // The first call uses no token and the second an explicitly empty one; neither may produce an
    // authorization header.
    EXPECT_FALSE(seen[0].hasHeader("authorization"));
    EXPECT_FALSE(seen[1].hasHeader("authorization"));
    EXPECT_EQ(seen[1].path, QStringLiteral("/api/desktop/version"));
    EXPECT_EQ(seen[2].header("authorization"), "Bearer " + kSecret.toUtf8());
}

TEST_F(RemoteApiTest, PostBodiesAreSentAsGivenInOrder)
{
    // The spaces around the login and the password must reach the server untouched. Whether it
    // accepts them does not matter here: settle() ignores failures, and only the recorded request
    // is checked.
    settle(api().login(QStringLiteral(" Ann "), QStringLiteral(" pass word ")));
    settle(api().forgot(QStringLiteral("ann@example.test")));
    settle(api().waitlist(QStringLiteral("bo@example.test"), QStringLiteral("Bo \"B\"")));
    settle(api(kSecret).sendFeedback(QStringLiteral("bug"), QStringLiteral("It broke."),
                                     QStringLiteral("/help")));
    settle(api(kSecret).logout());
    // `npcs` stands ahead of `characters` on purpose: sorted keys would swap them, and the byte
    // comparison below would fail.
    settle(api(kSecret).push(
        Json{{"npcs", Json::array()}, {"characters", Json::array({Json{{"uuid", "c1"}}})}}));
    const QList<RecordedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 6);
    // Bodies are compared as bytes, so key order, spacing and escaping count. A logout has nothing
    // to say and still sends an empty object.
    const QList<std::pair<QString, QByteArray>> expected = {
        {"login", R"({"login":" Ann ","password":" pass word "})"},
        {"forgot", R"({"login":"ann@example.test"})"},
        {"waitlist", R"({"email":"bo@example.test","name":"Bo \"B\""})"},
        {"feedback", R"({"category":"bug","message":"It broke.","page_url":"/help"})"},
        {"logout", "{}"},
        {"push", R"({"npcs":[],"characters":[{"uuid":"c1"}]})"},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].method, "POST");
        EXPECT_EQ(seen[i].endpoint, expected[i].first);
        EXPECT_EQ(seen[i].body, expected[i].second) << expected[i].first.toStdString();
        EXPECT_EQ(seen[i].header("content-type"), "application/json");
    }
}

TEST_F(RemoteApiTest, CatalogRevisionAndAttachmentQueries)
{
    const QString owner = server.service().addUser("a@x.test", "a", "pw").uuid;
    const QString token = server.service().issueToken(owner);
    // The id contains a space and an ampersand. Sent unescaped, the ampersand would end the id and
    // begin another parameter.
    server.service().setAttachment(QStringLiteral("map 7&x"), "PNGDATA", "image/png", owner);
    // An empty revision leaves the query out altogether, rather than sending `revision=` with no
    // value.
    settle(api(token).catalogPull(QString()));
    settle(api(token).catalogPull(QStringLiteral("rev 2/ä&x")));
    const QFuture<QByteArray> picture = api(token).attachment(QStringLiteral("map 7&x"));
    EXPECT_EQ(resultOf(picture), QByteArray("PNGDATA"));
    const QList<RecordedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].endpoint, QStringLiteral("catalog"));
    EXPECT_TRUE(seen[0].query.isEmpty());
    EXPECT_EQ(seen[1].query, QByteArray("revision=rev+2%2F%C3%A4%26x"));
    EXPECT_EQ(seen[2].query, QByteArray("id=map+7%26x"));
    EXPECT_EQ(seen[2].header("authorization"), "Bearer " + token.toUtf8());
    // The address built for use elsewhere follows the same encoding as the call itself, with a
    // plus sign for the space.
    EXPECT_EQ(api().attachmentUrl(QStringLiteral("a b")).toString(QUrl::FullyEncoded),
              server.apiRoot() + QStringLiteral("attachment?id=a+b"));

    // A successful attachment is raw bytes, but its failures are JSON, and the server's error text
    // still has to come through.
    EXPECT_EQ(failureOf(api(token).attachment(QStringLiteral("unknown"))),
              QStringLiteral("Attachment not found."));
    EXPECT_EQ(failureOf(api().attachment(QStringLiteral("map 7&x"))), QStringLiteral("Please log in."));
}

TEST_F(RemoteApiTest, CatalogUnchangedAtTheSameRevision)
{
    const QString token = server.service().issueToken(server.service().addUser("a@x.test", "a", "pw").uuid);
    server.service().setCatalog(Json::array({Json{{"uuid", "e1"}, {"name", "Fire Bolt"}}}), Json::array(),
                                "r 9");
    const Json first = resultOf(api(token).catalogPull(QString()));
    EXPECT_EQ(first["catalog_revision"], "r 9");
    EXPECT_EQ(first["catalog_entries"].size(), 1U);
    // Sends back the revision that the first reply named. Its space has to survive the encoding,
    // or the server would see a different revision and send the entries again.
    const Json second = resultOf(api(token).catalogPull(QStringLiteral("r 9")));
    EXPECT_EQ(second["unchanged"], true);
}

TEST_F(RemoteApiTest, MeAndLoginReadTheirMembers)
{
    const FakeUser ann = server.service().addUser("ann@example.test", "ann", "pw 1");
    // The account was added in lower case, so logging in with capitals shows that the fake service
    // ignores case in the address.
    const LoginResult login =
        resultOf(api().login(QStringLiteral("ANN@example.test"), QStringLiteral("pw 1")));
    EXPECT_FALSE(login.token.isEmpty());
    EXPECT_EQ(login.user.uuid, ann.uuid);
    EXPECT_EQ(login.user.username, QStringLiteral("ann"));
    EXPECT_EQ(login.env["site_root"], server.siteRoot().toStdString());
    EXPECT_EQ(resultOf(api(login.token).me()).email, QStringLiteral("ann@example.test"));

    EXPECT_EQ(failureOf(api().login(QStringLiteral("ann"), QStringLiteral("wrong"))),
              QStringLiteral("Invalid email or password."));
    EXPECT_EQ(failureOf(api(QStringLiteral("stale")).me()), QStringLiteral("Please log in."));

    // These replies report success but lack a usable token or user. They must fail as a login, or
    // the caller would go on with half a session.
    const std::vector<std::pair<const char*, Json>> noSession = {
        {"no token", Json{{"ok", true}, {"user", ann.toJson()}}},
        {"empty token", Json{{"ok", true}, {"token", ""}, {"user", ann.toJson()}}},
        {"user not an object", Json{{"ok", true}, {"token", "t"}, {"user", "ann"}}},
        {"unreadable user", Json{{"ok", true}, {"token", "t"}, {"user", Json{{"id", "seven"}}}}},
    };
    for (const auto& [name, reply] : noSession) {
        server.scriptOnce(QStringLiteral("login"), ScriptedReply::json(200, reply));
        EXPECT_EQ(failureOf(api().login(QStringLiteral("ann"), QStringLiteral("pw 1"))),
                  QStringLiteral("Login did not return a session."))
            << name;
    }
    // The least that still counts as a session: a numeric token is read as the text "12", an empty
    // user object is accepted, and a missing `env` becomes an empty object.
    const LoginResult bare = [&] {
        server.scriptOnce(QStringLiteral("login"),
                          ScriptedReply::json(200, Json{{"token", 12}, {"user", Json::object()}}));
        return resultOf(api().login(QStringLiteral("x"), QStringLiteral("y")));
    }();
    EXPECT_EQ(bare.token, QStringLiteral("12"));
    EXPECT_EQ(bare.env, Json::object());

    // A reply without a user means that nobody is logged in, while a user that cannot be read
    // counts as a failed request; hence the two different messages.
    server.scriptOnce(QStringLiteral("me"), ScriptedReply::json(200, Json{{"ok", true}}));
    EXPECT_EQ(failureOf(api(login.token).me()), QStringLiteral("Please log in."));
    server.scriptOnce(QStringLiteral("me"), ScriptedReply::json(200, Json{{"user", Json{{"id", "x"}}}}));
    EXPECT_EQ(failureOf(api(login.token).me()), QStringLiteral("Request failed."));
}

TEST_F(RemoteApiTest, LogoutNeverFails)
{
    // Neither an unreachable server nor a 500 with an HTML page turns into an exception here, so
    // code that continues after a logout needs no failure branch for them.
    const RemoteApi unreachable(ApiConfig::apiRootOf(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())),
                                kSecret, shortLimits());
    EXPECT_EQ(failureOf(unreachable.logout()), QStringLiteral("(succeeded)"));
    server.script(QStringLiteral("logout"), ScriptedReply::text(500, "text/html", "boom"));
    EXPECT_EQ(failureOf(api(kSecret).logout()), QStringLiteral("(succeeded)"));
}

TEST_F(RemoteApiTest, ContinuationsRunOnTheContextAndSeeTheAuthException)
{
    QObject context;
    QString seen;
    server.scriptOnce(QStringLiteral("ping"), ScriptedReply::json(200, Json{{"ok", true}, {"n", 5}}));
    QFuture<void> success =
        api().ping().then(&context, [&](const Json& reply) { seen = json::textOf(reply["n"]); });
    EXPECT_TRUE(settle(success));
    EXPECT_EQ(seen, QStringLiteral("5"));

    server.scriptOnce(QStringLiteral("ping"),
                      ScriptedReply::json(200, Json{{"ok", false}, {"error", "No."}}));
    // Shows that a refusal skips the success handler and goes on to onFailed, where the exception
    // still has its own type and message.
    bool thenRan = false;
    QFuture<void> failure =
        api()
            .ping()
            .then(&context, [&](const Json&) { thenRan = true; })
            .onFailed(&context, [&](const AuthException& error) { seen = error.message; });
    EXPECT_TRUE(settle(failure));
    EXPECT_FALSE(thenRan);
    EXPECT_EQ(seen, QStringLiteral("No."));
}

TEST_F(RemoteApiTest, SeveralCallsInFlightAtOnce)
{
    // The delay keeps the first call open while the others start, so the four overlap.
    server.script(QStringLiteral("ping"), ScriptedReply::json(200, Json{{"ok", true}}).delayed(150));
    std::vector<QFuture<Json>> calls;
    for (int i = 0; i < 4; ++i)
        calls.push_back(api().ping());
    for (auto& call : calls)
        EXPECT_EQ(failureOf(call), QStringLiteral("(succeeded)"));
    // Each call came from a client of its own, and none of them waited for another's connection to
    // become free.
    EXPECT_EQ(server.connectionCount(), 4);
}

TEST_F(RemoteApiTest, PushedDataComesBackInThePull)
{
    const FakeUser ann = server.service().addUser("ann@example.test", "ann", "pw");
    const QString token = resultOf(api().login(QStringLiteral("ann"), QStringLiteral("pw"))).token;
    const Json character = Json{{"uuid", "c1"},
                                {"name", "Vex"},
                                {"is_npc", false},
                                {"is_favorite", true},
                                {"is_archived", false},
                                {"sheet_json", Json{{"level", 3}}},
                                {"updated_at", "2025-01-01T12:00:00.000Z"},
                                {"op", "upsert"}};
    // Mixes an upsert, a deletion, a pin and a setting in one push, so the reply has to report on
    // them separately.
    const Json payload =
        Json{{"characters", Json::array({character, Json{{"uuid", "c2"}, {"op", "delete"}}})},
             {"entity_pins",
              Json::array({Json{{"entity_type", "character"}, {"entity_id", "c1"}, {"sort_order", 0}}})},
             {"appearance", Json{{"theme", "light"}}}};
    // Makes the service turn down this one record. The push as a whole still succeeds, and the
    // refusal shows up in that record's own result.
    server.service().refuse(QStringLiteral("c2"));
    const Json reply = resultOf(api(token).push(payload));
    EXPECT_EQ(reply["results"]["characters"][0], (Json{{"uuid", "c1"}, {"ok", true}}));
    EXPECT_EQ(reply["results"]["characters"][1]["ok"], false);
    EXPECT_EQ(reply["results"]["entity_pins"]["ok"], true);

    const Json snapshot = resultOf(api(token).pull());
    ASSERT_EQ(snapshot["characters"].size(), 1U);
    EXPECT_EQ(snapshot["characters"][0]["name"], "Vex");
    EXPECT_EQ(snapshot["characters"][0]["sheet_json"]["level"], 3);
    // `op` is an instruction for the push and not part of the record, so it must not come back in
    // the snapshot.
    EXPECT_FALSE(snapshot["characters"][0].contains("op"));
    EXPECT_EQ(snapshot["entity_pins"][0]["entity_id"], "c1");
    EXPECT_EQ(snapshot["user"]["uuid"], ann.uuid.toStdString());
    // Appearance is pushed at the top level but comes back inside the user.
    EXPECT_EQ(snapshot["user"]["appearance"]["theme"], "light");

    // A deletion needs no more than the uuid and the operation; the next pull must then have no
    // characters left.
    const Json removal = Json{{"characters", Json::array({Json{{"uuid", "c1"}, {"op", "delete"}}})}};
    resultOf(api(token).push(removal));
    EXPECT_TRUE(resultOf(api(token).pull())["characters"].empty());
}

TEST_F(RemoteApiTest, AnEchoedTokenNeverReachesTheMessage)
{
    // Here the server itself repeats the token in its error. The client has to replace it with
    // [token] and leave the rest of the sentence as it is.
    const QString echoed = QStringLiteral("Token ") + kSecret + QStringLiteral(" is not valid.");
    server.script(QStringLiteral("ping"),
                  ScriptedReply::json(401, Json{{"ok", false}, {"error", echoed.toStdString()}}));
    EXPECT_EQ(failureOf(api(kSecret).ping()), QStringLiteral("Token [token] is not valid."));

    // Attachments return bytes instead of JSON, so the replacement is checked for their failures
    // as well.
    server.script(QStringLiteral("attachment"),
                  ScriptedReply::json(403, Json{{"ok", false}, {"error", echoed.toStdString()}}));
    EXPECT_EQ(failureOf(api(kSecret).attachment(QStringLiteral("img-1"))),
              QStringLiteral("Token [token] is not valid."));
}
