/*
 * Takes a desktop client through losing its session while changes still wait to be sent, against a
 * server program that is really running. The test sets up data online, changes it offline, lets
 * the server end the session, then checks the backup file, imports it and pushes. A table pairs
 * outbox rows with a check on the server's data; it is held against the offline outbox, against
 * the server before the import and against the server after the push.
 */
#include "data/formats/json_io.h"
#include "data/remote/remote_api.h"
#include "data/sheet/sheet_data.h"
#include "data/store/app_database.h"
#include "server_process.h"
#include "state/preference_providers.h"
#include "state/session_test_support.h"
#include "state/store_providers.h"
#include "support/fake_file_dialogs.h"
#include "support/test_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <set>

namespace rurevuru {
namespace {

using server::test::ServerProcess;
using test::SessionRig;
using test::settle;

using OutboxKey = std::tuple<QString, QString, QString>; // type, key, op

// Reduces the outbox to what identifies a change, so that two states can be compared without
// regard to row order or to the other columns.
std::set<OutboxKey> outboxOf(AppDatabase& db)
{
    std::set<OutboxKey> keys;
    for (const RowMap& row : db.pendingOutbox())
        keys.emplace(columnOf(row, "entity_type").textForm(), columnOf(row, "entity_uuid").textForm(),
                     columnOf(row, "op").textForm());
    return keys;
}

// Reads the first row of a query as a record. The ASSERT macros need a function that returns void,
// so a query without rows is reported through EXPECT_TRUE, with its text.
template <typename Record> Record first(AppDatabase& db, const char* sql)
{
    Statement statement(db.ready(), sql);
    EXPECT_TRUE(statement.step()) << sql;
    return Record::fromMap(statement.row());
}

// Separate from first() because this fromMap also takes the rig's clock.
AppNotification notification(SessionRig& rig, const char* sql)
{
    Statement statement(rig.db().ready(), sql);
    EXPECT_TRUE(statement.step()) << sql;
    return AppNotification::fromMap(statement.row(), rig.clock);
}

// Compares text forms, so ids are passed as text too. An empty list gives false, and the checks
// for deletions use the negated result.
bool holds(const Json& list, const char* key, const QString& value)
{
    for (const Json& item : list)
        if (json::textOf(json::member(item, key)) == value)
            return true;
    return false;
}

// Every kind of change the outbox can hold is made offline; the server then ends the
// session (a password reset), so the next start clears the account's data after writing
// the backup. Signing in again and importing that backup brings each change back under
// its own identifiers and queues it, and the push delivers it to the server.
class UnsentChangesRestore : public ::testing::Test
{
protected:
    // A skip in SetUp also keeps the test body from running.
    void SetUp() override
    {
        if (!ServerProcess::available())
            GTEST_SKIP() << "the server program is not part of this build";
        // The accounts are added before the server starts, and each password is kept under its
        // name for signIn.
        for (const char* name : {"alice", "bob", "carol", "dave"})
            passwords[name] = process.addAccount(QString::fromLatin1(name) + QStringLiteral("@example.test"),
                                                 QString::fromLatin1(name));
        // Stops here if no proper password came back, before a sign-in fails for a less obvious
        // reason.
        ASSERT_EQ(passwords["alice"].size(), 20);
        ASSERT_TRUE(process.start());
    }

    // Expects a rig without a session. The address is set before the restart, so the client comes
    // up already pointed at this test's server.
    void signIn(SessionRig& rig, const char* name)
    {
        rig.pointAt(process.siteRoot());
        rig.restart();
        ASSERT_FALSE(rig.restored().isSignedIn());
        ASSERT_TRUE(settle(rig.auth().logIn(QString::fromLatin1(name), passwords[name])));
        ASSERT_TRUE(rig.auth().isSignedIn());
    }

    // Asks the server directly with the rig's stored token. The answer does not pass through the
    // client's sync or database, so looking changes nothing in the state under test.
    Json serverSnapshot(SessionRig& rig)
    {
        QFuture<Json> pulled =
            RemoteApi(process.siteRoot() + QStringLiteral("/api/desktop/"), rig.tokens.stored()).pull();
        EXPECT_TRUE(settle(pulled));
        // A result may only be taken from a future that finished without being cancelled; in any
        // other case the caller gets a null value.
        return pulled.isValid() && pulled.isFinished() && !pulled.isCanceled() ? pulled.result() : Json();
    }

    ServerProcess process;
    std::map<std::string, QString> passwords;
};

TEST_F(UnsentChangesRestore, EveryKindOfChangeComesBackByImport)
{
    SessionRig rig;
    signIn(rig, "alice");
    // Online first: what the offline changes will act on.
    SheetData sheet;
    // Hero stays unshared until the offline part shares it, while the other sheet is shared now so
    // that it can be unshared offline.
    const Character hero = rig.db().createCharacter(false, QStringLiteral("Hero"), sheet);
    const Character sharedSheet = rig.db().createCharacter(false, QStringLiteral("Shared"), sheet);
    const Campaign doomed = rig.db().createCampaign(QStringLiteral("Doomed"), QString());
    // Bob will be marked as a favourite and carol removed. Dave is left out on purpose, so that
    // adding him can be an offline change.
    rig.db().queueAddContact(QStringLiteral("bob"));
    rig.db().queueAddContact(QStringLiteral("carol"));
    rig.db().queueShareSheet(sharedSheet.uuid, QStringLiteral("bob"), QStringLiteral("view"));
    // Dark goes to the server first, so that a "light" found there later can only come from the
    // offline change.
    rig.container->read(themeModeProvider).setMode(ThemeMode::dark);
    // Emptying the outbox here matters: what it holds later must come from the offline part alone.
    ASSERT_TRUE(settle(rig.sync().flush()));
    {
        // Two sheets of bob's shared with alice: two notices for her.
        SessionRig bob;
        signIn(bob, "bob");
        for (const char* name : {"Gift one", "Gift two"}) {
            SheetData gift;
            const Character given = bob.db().createCharacter(false, QString::fromLatin1(name), gift);
            bob.db().queueShareSheet(given.uuid, QStringLiteral("alice"), QStringLiteral("view"));
        }
        ASSERT_TRUE(settle(bob.sync().flush()));
    }
    // Fetches the notices about bob's sheets, and the counts below fix the state from which the
    // offline changes start.
    ASSERT_TRUE(settle(rig.auth().refreshFromServer()));
    ASSERT_EQ(rig.count("SELECT COUNT(*) FROM notifications"), 2);
    ASSERT_EQ(rig.count("SELECT COUNT(*) FROM contacts"), 2);
    ASSERT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 0);
    const Contact bobContact = first<Contact>(rig.db(), "SELECT * FROM contacts WHERE username = 'bob'");
    const Contact carolContact = first<Contact>(rig.db(), "SELECT * FROM contacts WHERE username = 'carol'");
    // With exactly two notices, the lowest and the highest remote id are sure to be different
    // rows: one to be read, one to be deleted.
    const AppNotification readOne =
        notification(rig, "SELECT * FROM notifications ORDER BY remote_id LIMIT 1");
    const AppNotification deletedOne =
        notification(rig, "SELECT * FROM notifications ORDER BY remote_id DESC LIMIT 1");

    // Offline: one change of every kind.
    rig.offline = true;
    // The rig is offline before it restarts, so the session has to be restored without the
    // server's help.
    rig.restart();
    ASSERT_TRUE(rig.restored().isSignedIn());
    AppDatabase& db = rig.db();
    SheetData offlineSheet;
    const Character madeOffline = db.createCharacter(false, QStringLiteral("Made offline"), offlineSheet);
    const Npc npc = db.createNpc(QStringLiteral("Offline NPC"), QStringLiteral(R"({"hp":4})"));
    const Campaign saga = db.createCampaign(QStringLiteral("Offline saga"), QStringLiteral("notes"));
    // An encounter has no outbox row of its own. It travels inside its campaign's data, which is
    // where the table looks for it.
    db.createEncounter(QStringLiteral("Ambush"), saga.uuid);
    db.deleteCampaign(doomed.uuid);
    const CalendarSession session = db.createSession(
        saga.uuid, std::nullopt, QStringLiteral("notes"),
        Timestamp::fromUtcMicros(std::int64_t(1'740'000'000) * 1'000'000), QStringLiteral("Offline session"));
    // Pins are queued as a whole under the key "all", not one row for each pinned item.
    db.pin(QStringLiteral("npc"), npc.uuid);
    db.setSetting(QStringLiteral("pins_timer_json"),
                  QStringLiteral(R"({"running":false,"display_ms":4242})"));
    // Queued by a call of its own after the setting is written. No operation is given, and the
    // table expects "upsert" for it.
    db.enqueueOutbox(QStringLiteral("pins_timer"), QStringLiteral("account"));
    rig.container->read(themeModeProvider).setMode(ThemeMode::light);
    db.toggleContactFavorite(bobContact);
    db.removeContact(carolContact);
    db.queueAddContact(QStringLiteral("dave"));
    // Carol was removed as a contact just above, but the share names her by username and is queued
    // all the same.
    db.queueShareSheet(hero.uuid, QStringLiteral("carol"), QStringLiteral("edit"));
    db.unshareSheet(sharedSheet.uuid, bobContact.uuid);
    db.markNotificationRead(readOne);
    db.deleteNotification(deletedOne);
    // This set is the yardstick for the rest of the test: the backup must hold the same rows, and
    // so must the outbox after the import.
    const std::set<OutboxKey> waiting = outboxOf(db);

    // The outbox knows notifications by the server's id, written as text.
    const QString readId = QString::number(readOne.remoteId);
    const QString deletedId = QString::number(deletedOne.remoteId);
    // One row per kind and operation; each says how the server shows it once it arrived.
    struct Kind
    {
        OutboxKey key;
        std::function<bool(const Json& server)> arrived;
    };
    // The key carries the receiver and the permission as well as the sheet: for a sheet uuid of h1
    // it would be share:h1:carol:edit.
    const QString sheetKey = QStringLiteral("share:") + hero.uuid + QStringLiteral(":carol:edit");
    const std::vector<Kind> kinds{
        {{"character", madeOffline.uuid, "upsert"},
         [&](const Json& s) {
             return holds(json::member(s, "characters"), "name", QStringLiteral("Made offline"));
         }},
        {{"npc", npc.uuid, "upsert"},
         [&](const Json& s) {
             return holds(json::member(s, "npcs"), "name", QStringLiteral("Offline NPC"));
         }},
        {{"campaign", saga.uuid, "upsert"},
         [&](const Json& s) {
             // The uuid alone is not enough: a campaign that arrived without its encounter counts
             // as not arrived.
             for (const Json& c : json::member(s, "campaigns"))
                 if (json::textOf(json::member(c, "uuid")) == saga.uuid)
                     return holds(json::member(json::member(c, "data_json"), "encounters"), "name",
                                  QStringLiteral("Ambush"));
             return false;
         }},
        {{"campaign", doomed.uuid, "delete"},
         [&](const Json& s) { return !holds(json::member(s, "campaigns"), "uuid", doomed.uuid); }},
        {{"calendar_session", session.uuid, "upsert"},
         [&](const Json& s) {
             return holds(json::member(s, "calendar_sessions"), "title", QStringLiteral("Offline session"));
         }},
        {{"pins", "all", "upsert"},
         [&](const Json& s) { return holds(json::member(s, "entity_pins"), "entity_id", npc.uuid); }},
        {{"pins_timer", "account", "upsert"},
         [&](const Json& s) {
             // The number is the one written offline, so a timer the server already had for the
             // account would not pass for it.
             return json::member(json::member(s, "pins_timer"), "display_ms") == Json(4242);
         }},
        {{"appearance", "account", "upsert"},
         [&](const Json& s) {
             return json::member(json::member(json::member(s, "user"), "appearance"), "theme") ==
                    Json("light");
         }},
        {{"contact", bobContact.uuid, "favorite"},
         [&](const Json& s) {
             for (const Json& c : json::member(s, "contacts"))
                 if (json::textOf(json::member(c, "uuid")) == bobContact.uuid)
                     return json::member(c, "is_favorite") == Json(true);
             return false;
         }},
        {{"contact", carolContact.uuid, "remove"},
         [&](const Json& s) { return !holds(json::member(s, "contacts"), "uuid", carolContact.uuid); }},
        {{"contact", "add:dave", "add"},
         [&](const Json& s) { return holds(json::member(s, "contacts"), "username", "dave"); }},
        {{"share", sheetKey, "share_sheet"},
         [&](const Json& s) {
             return holds(json::member(json::member(s, "shared"), "outgoing_sheets"), "uuid", hero.uuid);
         }},
        {{"share", QStringLiteral("sheet:") + sharedSheet.uuid + QLatin1Char(':') + bobContact.uuid,
          "unshare_sheet"},
         [&](const Json& s) {
             // Bob was the only one this sheet was shared with, so unsharing it must take it off
             // the outgoing list altogether.
             return !holds(json::member(json::member(s, "shared"), "outgoing_sheets"), "uuid",
                           sharedSheet.uuid);
         }},
        {{"notification", readId, "mark_read"},
         [&](const Json& s) {
             for (const Json& n : json::member(s, "notifications"))
                 if (json::textOf(json::member(n, "id")) == readId)
                     return json::member(n, "is_read") == Json(true);
             // A notice that is missing was not marked as read, so its absence counts as not
             // arrived.
             return false;
         }},
        {{"notification", deletedId, "delete"},
         [&](const Json& s) { return !holds(json::member(s, "notifications"), "id", deletedId); }},
    };
    // Checked in one direction only: a waiting row that the table lacks does not fail here, but it
    // still takes part in the set comparisons below.
    for (const Kind& kind : kinds)
        ASSERT_EQ(waiting.count(kind.key), 1u)
            << std::get<0>(kind.key).toStdString() << " " << std::get<2>(kind.key).toStdString();

    // The server ends the session; the next start backs up what waits, then clears.
    const QString newPassword = process.resetPassword(QStringLiteral("alice"));
    ASSERT_EQ(newPassword.size(), 20);
    // The client must reach the server again on this start, or it could not learn that its session
    // has ended.
    rig.offline = false;
    rig.restart();
    ASSERT_FALSE(rig.restored().isSignedIn());
    const std::optional<QString> backup = rig.auth().unsentChangesBackup();
    ASSERT_TRUE(backup.has_value()) << rig.log.everything().toStdString();
    // Both the queue and the account's own data must be gone from the local database once the
    // backup is written.
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 0);
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM calendar_sessions"), 0);
    // Masks out the owner's read and write bits and expects nothing to remain. A file that its
    // group could read, for example, would leave ReadGroup over and fail.
    EXPECT_EQ(QFileInfo(*backup).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    QFile file(*backup);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json bundle = json::parse(file.readAll().toStdString());
    EXPECT_TRUE(holds(json::member(bundle, "calendar_sessions"), "title", QStringLiteral("Offline session")));
    std::set<OutboxKey> backedUp;
    for (const Json& row : json::member(json::member(bundle, "unsent_changes"), "outbox"))
        backedUp.emplace(json::textOf(json::member(row, "entity_type")),
                         json::textOf(json::member(row, "entity_uuid")),
                         json::textOf(json::member(row, "op")));
    // Equal sets mean that the backup neither lost a waiting change nor added one.
    EXPECT_EQ(backedUp, waiting);

    // Signed in again, the import brings every change back and queues it as it was.
    ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("alice"), newPassword)));
    ASSERT_TRUE(rig.auth().isSignedIn());
    // Taken before the import, so that a change found on the server afterwards must have come
    // through the import and the push. For deletions it shows that the item is still there to be
    // deleted.
    const Json before = serverSnapshot(rig);
    for (const Kind& kind : kinds)
        EXPECT_FALSE(kind.arrived(before)) << "already on the server: " << std::get<0>(kind.key).toStdString()
                                           << " " << std::get<2>(kind.key).toStdString();
    test::FakeFileDialogs dialogs;
    const ImportResult imported = JsonIo(rig.db(), dialogs).importFile(*backup);
    ASSERT_FALSE(imported.failed()) << imported.error.toStdString();
    // Each waiting outbox row counts as one restored change.
    EXPECT_EQ(imported.restored, int(waiting.size()));
    EXPECT_EQ(imported.imported, 0) << "what the server holds is not copied";
    // The keys contain uuids, so equality also shows that items made offline came back under their
    // old identifiers.
    EXPECT_EQ(outboxOf(rig.db()), waiting);
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM characters WHERE name = 'Made offline'"), 1);
    // The server still had this campaign in the snapshot above, so the import must carry out the
    // deletion locally as well as queue it.
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM campaigns WHERE name = 'Doomed'"), 0);

    ASSERT_TRUE(settle(rig.sync().flush()));
    // An empty outbox only shows that the client considers everything sent; the second snapshot
    // checks what the server really holds.
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 0) << rig.log.everything().toStdString();
    const Json after = serverSnapshot(rig);
    for (const Kind& kind : kinds)
        EXPECT_TRUE(kind.arrived(after)) << "not on the server: " << std::get<0>(kind.key).toStdString()
                                         << " " << std::get<2>(kind.key).toStdString();
}

} // namespace
} // namespace rurevuru
