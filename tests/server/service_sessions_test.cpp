/*
 * Checks accounts, sessions, credentials, the request log and failed writes by handing requests
 * straight to a Service object. The parameterised tests run over memory storage and again over
 * SQLite, and start from the fixture's two accounts, each with an open session. The plain tests at
 * the end build what they need themselves, among them an SQLite storage whose file a second
 * connection locks.
 */
#include "failing_storage.h"
#include "server/credentials.h"
#include "server/request_log.h"
#include "service_test_support.h"

#include "data/store/sqlite_statement.h"

#include <QSet>
#include <sqlite3.h>

using namespace rurevuru;
using namespace rurevuru::server;
using namespace rurevuru::server::test;

namespace {

class ServiceSessions : public ServiceFixture
{
protected:
    // Signs in through the login endpoint and returns the token from the reply. A refused login
    // comes back as an empty array and not as a failure here, so callers can test for either
    // outcome.
    QByteArray signIn(const char* login, const char* password)
    {
        const Json body = Json{{"login", login}, {"password", password}};
        const Json reply =
            bodyOf(call("POST", QStringLiteral("login"), QByteArray::fromStdString(body.dump())));
        return json::stringOr(json::member(reply, "token")).toUtf8();
    }
    // Probes a session: 200 while the token is good, 401 once its session has ended.
    int meStatus(const QByteArray& token) { return call("GET", QStringLiteral("me"), {}, token).status; }
};

// Starting the product in 64 bits matters where it is multiplied further: 86,400,000 ms times 3650
// days is 315,360,000,000, far beyond a 32-bit int.
constexpr std::int64_t kDayMs = std::int64_t(24) * 60 * 60 * 1000;

} // namespace

TEST_P(ServiceSessions, ARestartKeepsAccountsSessionsAndData)
{
    const QByteArray token = signIn("alice", "pw-a");
    ASSERT_FALSE(token.isEmpty());
    ASSERT_EQ(
        call("POST", QStringLiteral("push"), R"({"npcs":[{"uuid":"n1","name":"Gob","op":"upsert"}]})", token)
            .status,
        200);
    // The sign-in and the push above still count for memory storage. Only the reopening is
    // skipped, because openStorage() would give it a new, empty storage.
    if (GetParam() == StorageKind::memory)
        GTEST_SKIP() << "memory storage does not outlive its service";
    // The database file stays in the fixture's folder and no account is added again, so what the
    // checks below find was read back from that file.
    openStorage();
    EXPECT_EQ(meStatus(token), 200);
    EXPECT_EQ(bodyOf(call("GET", QStringLiteral("pull"), {}, token))["npcs"][0]["name"], Json("Gob"));
    // Signing in by password shows that the accounts themselves survived, not just the session
    // opened before.
    EXPECT_FALSE(signIn("bob", "pw-b").isEmpty());
}

// A client that is told to sign in again clears what it has not pushed, so a session never
// lapses by itself: only a sign-out or a new password ends it.
TEST_P(ServiceSessions, SessionsEndOnlyBySignOutOrANewPassword)
{
    // About ten years pass on the fake clock, without any waiting.
    clock.advanceMillis(kDayMs * 3650);
    EXPECT_EQ(meStatus(aliceToken), 200);
    EXPECT_EQ(meStatus(bobToken), 200);
    EXPECT_EQ(call("POST", QStringLiteral("logout"), "{}", aliceToken).status, 200);
    EXPECT_EQ(meStatus(aliceToken), 401);

    // The new session is shown to work first, so the 401 below can only come from the password
    // change.
    const QByteArray token = signIn("bob", "pw-b");
    ASSERT_EQ(meStatus(token), 200);
    service->setPassword(QStringLiteral("BOB@example.test"), QStringLiteral("new one"));
    EXPECT_EQ(meStatus(token), 401);
    EXPECT_TRUE(signIn("bob", "pw-b").isEmpty());
    EXPECT_FALSE(signIn("bob", "new one").isEmpty());
    EXPECT_THROW(service->setPassword(QStringLiteral("carol"), QStringLiteral("x")), std::runtime_error);
}

TEST_P(ServiceSessions, AccountsAreUniqueByEmailAndName)
{
    // The name "al" is free, so only the address, equal to alice's but for case, can be the reason
    // for the refusal. The next check turns this round: a free address with a name that differs
    // from bob's only in case.
    EXPECT_THROW(
        service->addAccount(QStringLiteral("ALICE@example.test"), QStringLiteral("al"), QStringLiteral("x")),
        std::runtime_error);
    EXPECT_THROW(
        service->addAccount(QStringLiteral("new@example.test"), QStringLiteral("Bob"), QStringLiteral("x")),
        std::runtime_error);
    EXPECT_THROW(service->addAccount(QStringLiteral("no-address"), QStringLiteral("n"), QStringLiteral("x")),
                 std::runtime_error);
    // The fixture's accounts took the first two ids, so a 3 shows that the refused attempts used
    // none up.
    EXPECT_EQ(
        service->addAccount(QStringLiteral("c@example.test"), QStringLiteral("carol"), QStringLiteral("x"))
            .id,
        3);
}

TEST_P(ServiceSessions, AFailedWriteLeavesNothingOfTheRequest)
{
    // The wrapper stands over the fixture's own storage, so the fixture's service sees whatever
    // the flaky one leaves behind.
    FailingStorage failing(*storage);
    Service flaky(failing, service->config(), &clock, &uuids);
    // The push carries two characters and the second document write fails, so c1 has already been
    // written by then and must be undone along with c2.
    failing.failDocumentWrite(2);
    // Built by hand because call() sends its requests to the fixture's service and not to the
    // flaky one.
    ServiceRequest push;
    push.method = "POST";
    push.inApi = true;
    push.endpoint = QStringLiteral("push");
    push.bearerToken = aliceToken;
    push.body =
        R"({"characters":[{"uuid":"c1","name":"A","op":"upsert"},{"uuid":"c2","name":"B","op":"upsert"}]})";
    const ServiceReply reply = flaky.handle(push);
    EXPECT_EQ(reply.status, 507);
    EXPECT_EQ(bodyOf(reply)["ok"], Json(false));
    EXPECT_EQ(bodyOf(call("GET", QStringLiteral("pull"), {}, aliceToken))["characters"], Json::array());
    // The next request goes through.
    EXPECT_EQ(flaky.handle(push).status, 200);
    EXPECT_EQ(bodyOf(call("GET", QStringLiteral("pull"), {}, aliceToken))["characters"].size(), 2u);
}

// Without this the TEST_P bodies above would not run; storageName makes the ending of each test's
// name.
INSTANTIATE_TEST_SUITE_P(Storages, ServiceSessions,
                         ::testing::Values(StorageKind::memory, StorageKind::sqlite), storageName);

TEST(Credentials, PasswordsAreSaltedAndTokensRandom)
{
    // The iteration count becomes part of the stored text. verifyPassword gets only the password
    // and that text, so all it needs for the comparison has to be in there.
    const QString first = credentials::hashPassword(QStringLiteral("secret"), 1000);
    const QString second = credentials::hashPassword(QStringLiteral("secret"), 1000);
    EXPECT_TRUE(first.startsWith(QLatin1String("pbkdf2-sha256$1000$")));
    // Password and count are the same in both calls, so only the salt can make the results differ.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains(QLatin1String("secret")));
    EXPECT_TRUE(credentials::verifyPassword(QStringLiteral("secret"), first));
    for (const char* wrong : {"Secret", "secret ", ""})
        EXPECT_FALSE(credentials::verifyPassword(QString::fromLatin1(wrong), first)) << wrong;
    // Stored text that is empty, has no fields, has a zero count or names another scheme must be
    // refused with false, not with an exception.
    for (const char* stored : {"", "plain", "pbkdf2-sha256$0$AA==$AA==", "md5$1$AA==$AA=="})
        EXPECT_FALSE(credentials::verifyPassword(QStringLiteral("secret"), QString::fromLatin1(stored)))
            << stored;

    // A set drops duplicates, so a size of 100 means that no token came twice.
    QSet<QByteArray> tokens;
    for (int i = 0; i < 100; ++i)
        tokens.insert(credentials::newToken());
    EXPECT_EQ(tokens.size(), 100);
    // Each character carries 6 bits: 256 / 6 is 42.7, which makes 43 characters without padding.
    EXPECT_EQ(credentials::newToken().size(), 43); // 256 bits in base64url
    EXPECT_EQ(credentials::generatePassword().size(), 20);
}

// The log keeps its newest lines in at most three files of about the rotation size.
TEST(RequestLog, RotatesKeepingThreeFiles)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("requests.log"));
    RequestLog log(path, 100);
    // Forty lines of at least 18 bytes with their line ends make over 700 bytes, more than three
    // files of about 100 can hold, so the oldest must be dropped.
    for (int i = 0; i < 40; ++i)
        log.write("GET pull 200 " + QByteArray::number(i) + " ms");
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".1")));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".2")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".3")));
    QFile newest(path);
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    const QByteArray text = newest.readAll();
    // The slack leaves room for one line across the limit: the longest text written here is 19
    // bytes with its line end.
    EXPECT_LE(text.size(), 100 + 20);
    EXPECT_TRUE(text.endsWith("GET pull 200 39 ms\n")) << text.toStdString();
}

// Another process holds the write lock: writes are refused as busy and leave nothing,
// while reads and the ping go on.
TEST(SqliteStorageLocked, WritesAreRefusedAsBusyAndReadsGoOn)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("server.sqlite"));
    SqliteStorage storage(path, 50);
    rurevuru::test::FakeClock clock;
    Service service(storage, ServiceConfig{QString(), 1000}, &clock);
    const AccountRecord alice =
        service.addAccount(QStringLiteral("a@example.test"), QStringLiteral("alice"), QStringLiteral("pw"));
    const QByteArray token = service.openSession(alice.uuid);
    auto request = [&](const char* method, const char* endpoint, const QByteArray& body = {}) {
        ServiceRequest call;
        call.method = method;
        call.inApi = true;
        call.endpoint = QString::fromLatin1(endpoint);
        call.bearerToken = token;
        call.body = body;
        return service.handle(call);
    };
    const QByteArray push = R"({"npcs":[{"uuid":"n1","name":"Gob","op":"upsert"}]})";

    sqlite3* other = nullptr;
    // A second connection stands in for the other process, since SQLite's locks keep connections
    // apart in the same way.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take none until its first write,
    // and the push would go through.
    execSql(other, "BEGIN IMMEDIATE");
    const ServiceReply refused = request("POST", "push", push);
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.body.contains("busy")) << refused.body.toStdString();
    EXPECT_EQ(request("GET", "ping").status, 200);
    EXPECT_EQ(request("GET", "pull").status, 200);
    // The lock has to be released before the last push, which would otherwise be refused as well.
    execSql(other, "ROLLBACK");
    sqlite3_close(other);

    // Nothing of the refused push may show up now that the lock is gone, and the same push must
    // then succeed.
    EXPECT_FALSE(request("GET", "pull").body.contains("Gob"));
    EXPECT_EQ(request("POST", "push", push).status, 200);
    EXPECT_TRUE(request("GET", "pull").body.contains("Gob"));
}
