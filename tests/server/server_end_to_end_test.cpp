/*
 * Runs the client's session, database and sync against the real server process. SetUp makes two
 * accounts and starts the server; a test then points a rig at it, signs in, writes rows locally,
 * flushes the outbox and compares what is in the tables afterwards. Where the test needs control
 * over single requests it talks through RemoteApi instead. Calls to the server return futures, and
 * each has to be settled before its result or its effect on the database is read.
 */
#include "data/remote/login_result.h"
#include "data/remote/remote_api.h"
#include "data/sheet/sheet_data.h"
#include "data/sync/push_limits.h"
#include "server_process.h"
#include "state/preference_providers.h"
#include "state/session_test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

using server::test::ServerProcess;
using test::SessionRig;
using test::settle;

class ServerEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ServerProcess::available())
            GTEST_SKIP() << "the server program is not part of this build";
        // Both accounts are added before the server starts. Their passwords come back from
        // addAccount, so the tests sign in with these members and not with fixed text.
        alicePassword = process.addAccount(QStringLiteral("alice@example.test"), QStringLiteral("alice"));
        bobPassword = process.addAccount(QStringLiteral("bob@example.test"), QStringLiteral("bob"));
        ASSERT_EQ(alicePassword.size(), 20);
        ASSERT_EQ(bobPassword.size(), 20);
        ASSERT_TRUE(process.start());
    }

    // Restarts the rig after setting the root, so the session the test goes on with is one brought
    // up against this server.
    static void pointAt(SessionRig& rig, const QString& siteRoot)
    {
        rig.pointAt(siteRoot);
        rig.restart();
    }

    // First column of the first row. A query without rows gives a marker instead of reading a
    // column that is not there, so an empty table shows up plainly in a failed comparison.
    static QString text(SessionRig& rig, const char* sql)
    {
        Statement statement(rig.db().ready(), sql);
        return statement.step() ? statement.column(0).textForm() : QStringLiteral("<none>");
    }

    ServerProcess process;
    QString alicePassword;
    QString bobPassword;
};

// Every kind of record goes out, the server is killed and started again, and the restored
// session pulls everything back without clearing a row.
TEST_F(ServerEndToEnd, EveryRecordSurvivesAKilledServer)
{
    SessionRig rig;
    pointAt(rig, process.siteRoot());
    ASSERT_FALSE(rig.restored().isSignedIn());
    ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("alice"), alicePassword)));
    ASSERT_TRUE(rig.auth().isSignedIn());

    AppDatabase& db = rig.db();
    SheetData sheet;
    const Character hero = db.createCharacter(false, QStringLiteral("Aria"), sheet);
    sheet = SheetData();
    db.saveCharacter(hero, sheet); // a change after the first write
    const QString attachments = QDir(rig.folder.path()).filePath(QStringLiteral("rurevuru/attachments"));
    ASSERT_TRUE(QDir().mkpath(attachments));
    QFile picture(attachments + QStringLiteral("/map.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("PNGDATA");
    picture.close();
    // The map names a picture by its path on this device. After the round trip the campaign has to
    // hold an image_id, which is checked below.
    const Campaign saga = db.createCampaign(
        QStringLiteral("Saga"), QStringLiteral("notes"),
        QStringLiteral(R"({"maps":[{"uuid":"m1","imagePath":"%1"}]})").arg(picture.fileName()));
    const Encounter fight = db.createEncounter(QStringLiteral("Ambush"), saga.uuid);
    db.addCombatant(fight.uuid, QStringLiteral("Orc"), QStringLiteral("custom"), 12, 13, 15, 15);
    const Npc goblin = db.createNpc(QStringLiteral("Goblin"), QStringLiteral(R"({"hp":7})"));
    db.saveNpc(goblin, QStringLiteral(R"({"hp":5})"), QStringLiteral("Goblin boss"));
    // Seconds times a million is 1.74e15 microseconds, far past 32 bits, hence the cast before the
    // multiplication.
    db.createSession(saga.uuid, std::nullopt, QStringLiteral("notes"),
                     Timestamp::fromUtcMicros(std::int64_t(1'740'000'000) * 1'000'000),
                     QStringLiteral("First"));
    db.pin(QStringLiteral("npc"), goblin.uuid);
    // Bob is named by his username here and in the share below, so his account has to exist on the
    // server already.
    db.queueAddContact(QStringLiteral("bob"));
    db.queueShareSheet(hero.uuid, QStringLiteral("bob"), QStringLiteral("view"));
    rig.container->read(themeModeProvider).setMode(ThemeMode::dark);
    ASSERT_TRUE(settle(rig.sync().flush()));
    // Nothing may be left to send before the kill: a row still queued here could go out after the
    // restart and hide that the server had lost it.
    ASSERT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 0) << rig.log.everything().toStdString();

    process.kill();
    ASSERT_TRUE(process.start());
    // Nobody signs in again. The rig comes back with its stored token, so the server must still
    // know the session after being killed.
    rig.restart();
    ASSERT_TRUE(rig.restored().isSignedIn());
    ASSERT_TRUE(settle(rig.auth().refreshFromServer()));

    EXPECT_EQ(text(rig, "SELECT name FROM characters"), QStringLiteral("Aria"));
    EXPECT_EQ(text(rig, "SELECT name FROM campaigns"), QStringLiteral("Saga"));
    EXPECT_TRUE(text(rig, "SELECT data_json FROM campaigns").contains(QLatin1String("\"image_id\"")));
    EXPECT_EQ(text(rig, "SELECT name FROM encounters"), QStringLiteral("Ambush"));
    EXPECT_EQ(text(rig, "SELECT name FROM combatants"), QStringLiteral("Orc"));
    EXPECT_EQ(text(rig, "SELECT name FROM npcs"), QStringLiteral("Goblin boss"));
    EXPECT_EQ(text(rig, "SELECT title FROM calendar_sessions"), QStringLiteral("First"));
    EXPECT_EQ(text(rig, "SELECT entity_id FROM entity_pins"), goblin.uuid);
    EXPECT_EQ(text(rig, "SELECT username FROM contacts"), QStringLiteral("bob"));
    EXPECT_EQ(text(rig, "SELECT kind FROM shared_items"), QStringLiteral("sheet_out"));
    EXPECT_EQ(rig.setting(QStringLiteral("theme_mode")), QStringLiteral("dark"));
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM catalog_entries") > 0, true);
    // Neither log may hold the token, nor the server's the password. An empty string counts as
    // contained, so a rig without a stored token fails here too.
    EXPECT_FALSE(rig.log.everything().contains(rig.tokens.stored()));
    const QByteArray serverLog = process.log();
    EXPECT_TRUE(serverLog.contains("POST push 200"));
    EXPECT_FALSE(serverLog.contains(rig.tokens.stored().toUtf8()));
    EXPECT_FALSE(serverLog.contains(alicePassword.toUtf8()));

    // Another device of bob's finds the sheet alice shared, and the note telling him so.
    SessionRig other;
    // A second rig with a database of its own, so whatever it shows of the shared sheet came from
    // the server. Bob signs in by e-mail where alice used her username.
    pointAt(other, process.siteRoot());
    ASSERT_FALSE(other.restored().isSignedIn());
    ASSERT_TRUE(settle(other.auth().logIn(QStringLiteral("bob@example.test"), bobPassword)));
    EXPECT_EQ(text(other, "SELECT uuid FROM shared_items WHERE kind = 'sheet_in'"), hero.uuid);
    EXPECT_EQ(text(other, "SELECT type FROM notifications"), QStringLiteral("sheet_shared"));
    // A shared sheet is listed among the shared items and does not become one of bob's own
    // characters.
    EXPECT_EQ(other.count("SELECT COUNT(*) FROM characters"), 0);
}

// An outbox past what one push may carry, in entries and in bytes, goes out in several
// pushes, each taken on its own, and all of it comes back with the pull.
TEST_F(ServerEndToEnd, ALargeBacklogGoesOutInSeveralPushes)
{
    SessionRig rig;
    pointAt(rig, process.siteRoot());
    ASSERT_FALSE(rig.restored().isSignedIn());
    ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("alice"), alicePassword)));
    AppDatabase& db = rig.db();
    // The small entries alone are 150 too many for one push.
    const int small = push_limits::maxEntries + 150;
    for (int i = 0; i < small; ++i)
        db.createNpc(QStringLiteral("Goblin %1").arg(i), QStringLiteral("{}"));
    // Together past the body limit, each well within it.
    const QString large =
        QStringLiteral(R"({"notes":"%1"})").arg(QString(12 * 1024 * 1024, QLatin1Char('n')));
    // Three times 12 MiB makes 36 MiB of notes, so the bytes force a split as well as the count.
    for (int i = 0; i < 3; ++i)
        db.createNpc(QStringLiteral("Dragon %1").arg(i), large);
    ASSERT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), small + 3);

    ASSERT_TRUE(settle(rig.sync().flush(), 300000));
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 0) << rig.log.everything().toStdString();
    const QByteArray serverLog = process.log();
    // Only a lower bound, since how the entries are divided is left to the sync. The next check
    // matches any 4xx status, so a push that was refused and then sent again in smaller parts
    // would fail the test.
    EXPECT_GE(serverLog.count("POST push 200"), 3) << serverLog.toStdString();
    EXPECT_FALSE(serverLog.contains("POST push 4")) << serverLog.toStdString();
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM npcs"), small + 3);
    // Each large note has 12,582,912 letters, so one cut short by more than about half a million
    // would drop out of this count.
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM npcs WHERE length(data_json) > 12000000"), 3);
}

// Two pushes of one account in flight at once are both stored whole.
TEST_F(ServerEndToEnd, ConcurrentPushesOfOneAccountAreBothKept)
{
    const QString apiRoot = process.siteRoot() + QStringLiteral("/api/desktop/");
    // Signing in needs no token; a second client is then made with the one received. This first
    // one is a temporary, gone before settle waits, so the future must not depend on it.
    QFuture<LoginResult> login = RemoteApi(apiRoot).login(QStringLiteral("alice"), alicePassword);
    ASSERT_TRUE(settle(login));
    const RemoteApi api(apiRoot, login.result().token);
    // The prefix keeps the two sets of ids apart, a-0 to a-199 and b-0 to b-199. Neither push can
    // overwrite the other's rows, and a full count of 400 means that none was lost.
    auto payload = [](const char* uuid) {
        Json characters = Json::array();
        for (int i = 0; i < 200; ++i)
            characters.push_back(Json{{"uuid", std::string(uuid) + std::to_string(i)},
                                      {"name", std::string(2000, 'x')},
                                      {"op", "upsert"}});
        return Json{{"characters", characters}};
    };
    // Both are sent before either is waited for; settling the first before starting the second
    // would take away the overlap under test.
    QFuture<Json> first = api.push(payload("a-"));
    QFuture<Json> second = api.push(payload("b-"));
    ASSERT_TRUE(settle(first));
    ASSERT_TRUE(settle(second));
    EXPECT_EQ(first.result()["results"]["characters"].size(), 200u);
    EXPECT_EQ(second.result()["results"]["characters"].size(), 200u);
    QFuture<Json> pulled = api.pull();
    ASSERT_TRUE(settle(pulled));
    EXPECT_EQ(pulled.result()["characters"].size(), 400u);
}

// An account far past what the server holds of replies in memory (its budget set small
// here) is pulled whole by a new device: the reply goes out a piece at a time, and the
// program reads it as it comes.
TEST_F(ServerEndToEnd, AnAccountPastTheReplyBudgetIsPulledWholeByANewDevice)
{
    // SetUp has already started the server without the small budget, so it is stopped and started
    // again with the option. The accounts made earlier must survive this, as alice signs in below.
    process.kill();
    process.setExtraArguments({QStringLiteral("--reply-budget-mib"), QStringLiteral("2")});
    ASSERT_TRUE(process.start());
    const QString apiRoot = process.siteRoot() + QStringLiteral("/api/desktop/");
    QFuture<LoginResult> login = RemoteApi(apiRoot).login(QStringLiteral("alice"), alicePassword);
    ASSERT_TRUE(settle(login));
    const RemoteApi api(apiRoot, login.result().token);
    constexpr int kPushes = 3;
    constexpr int kPerPush = 20;
    // Sixty sheets of 102,400 letters come to 6,144,000 bytes, nearly three times the 2 MiB
    // budget, while a single push carries only a third of that.
    const std::string notes(100 * 1024, 'n');
    for (int push = 0; push < kPushes; ++push) {
        Json characters = Json::array();
        for (int i = 0; i < kPerPush; ++i) {
            // Numbers run on across the pushes: the last one is 2 * 20 + 19 = 59. The id is also
            // the name and the start of the notes, which lets the query below match each sheet to
            // its row.
            const std::string uuid = "c-" + std::to_string(push * kPerPush + i);
            characters.push_back(
                Json{{"uuid", uuid}, {"name", uuid}, {"sheet_json", Json{{"notes", uuid + notes}}}});
        }
        QFuture<Json> pushed = api.push(Json{{"characters", characters}});
        ASSERT_TRUE(settle(pushed));
    }

    SessionRig device;
    pointAt(device, process.siteRoot());
    ASSERT_TRUE(settle(device.auth().logIn(QStringLiteral("alice"), alicePassword)));
    EXPECT_EQ(device.count("SELECT COUNT(*) FROM characters"), kPushes * kPerPush)
        << device.log.everything().toStdString();
    // The length rules out sheets cut short, and the search rules out swapped ones. The trailing
    // n's end the id, so c-1 is not found in the notes of c-10.
    EXPECT_EQ(device.count("SELECT COUNT(*) FROM characters WHERE length(sheet_json) > 100000 AND "
                           "instr(sheet_json, name || 'nnnn') > 0"),
              kPushes * kPerPush);
    const QByteArray serverLog = process.log();
    EXPECT_TRUE(serverLog.contains("GET pull 200")) << serverLog.toStdString();
    // Matches any 5xx status, so a pull that failed first and went through on a later try does not
    // pass.
    EXPECT_FALSE(serverLog.contains("GET pull 5")) << serverLog.toStdString();
}

} // namespace
} // namespace rurevuru
