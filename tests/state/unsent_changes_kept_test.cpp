#include "data/backup/install_key.h"
#include "data/backup/unsent_changes.h"
#include "data/formats/json_import_steps.h"
#include "data/sheet/sheet_data.h"
#include "data/sync/outbox_set_aside.h"
#include "data/sync/sync_controller.h"
#include "state/auth_controller.h"
#include "state/backup_offer_controller.h"
#include "state/session_test_support.h"
#include "state/unsent_changes_backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace rurevuru {
namespace {

using test::SessionRig;
using test::settle;

constexpr const char* kOutboxCount = "SELECT COUNT(*) FROM sync_outbox";
constexpr const char* kNpcCount = "SELECT COUNT(*) FROM npcs";

QString userJson(const test::FakeUser& user)
{
    return json::dumpCompactQ(user.toJson());
}

// The names of a list of the account's snapshot on the server.
QStringList serverNames(SessionRig& rig, const QString& account, const char* list)
{
    QStringList names;
    const Json snapshot = rig.server.service().snapshotOf(account);
    for (const Json& record : json::member(snapshot, list))
        names << json::textOf(json::member(record, "name"));
    names.sort();
    return names;
}

QString backupsFolder(SessionRig& rig)
{
    return QFileInfo(rig.db().filePath()).dir().filePath(QStringLiteral("backups"));
}

// What the shell's offer does once the user confirms: the file read and checked, its
// changes put back and queued, the offer forgotten.
ImportReport bringBack(SessionRig& rig, const QString& path)
{
    AppDatabase& db = rig.db();
    const PreparedImport prepared = json_import::prepareFile(path, json_import::contextOf(db));
    EXPECT_TRUE(prepared.putsBack()) << "signed by this install for this account";
    const ImportReport report = json_import::apply(db, prepared);
    rig.container->read(backupOfferProvider).forget(path);
    return report;
}

// The offer once the backups folder was read again (on a worker) for the account signed in.
std::optional<QString> offered(SessionRig& rig)
{
    BackupOfferController& offers = rig.container->read(backupOfferProvider);
    EXPECT_TRUE(settle(offers.refresh()));
    return offers.get();
}

void signIn(SessionRig& rig, const char* login)
{
    ASSERT_TRUE(settle(rig.auth().logIn(QString::fromLatin1(login), QStringLiteral("pw"))));
    ASSERT_TRUE(rig.auth().isSignedIn());
}

// Changes of several kinds made offline, then Log out: nothing reached the server, so they
// go into the signed backup before the account's data is cleared; the next sign-in offers
// it, and bringing it back sends every one of them.
TEST(UnsentChangesKept, LogOutOfflineKeepsThemForTheNextSignIn)
{
    SessionRig rig;
    const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
    ASSERT_FALSE(rig.restored().isSignedIn());
    signIn(rig, "alice");
    const Campaign old = rig.db().createCampaign(QStringLiteral("Old campaign"), QString());
    ASSERT_TRUE(settle(rig.sync().flush()));
    ASSERT_EQ(serverNames(rig, alice.uuid, "campaigns"), QStringList({"Old campaign"}));

    rig.offline = true;
    rig.restart();
    ASSERT_TRUE(rig.restored().isSignedIn());
    AppDatabase& db = rig.db();
    const Npc npc = db.createNpc(QStringLiteral("Innkeeper"), QStringLiteral("{}"));
    SheetData sheet;
    db.createCharacter(false, QStringLiteral("Aria"), sheet);
    db.createCampaign(QStringLiteral("New campaign"), QStringLiteral("notes"));
    db.deleteCampaign(old.uuid);
    db.pin(QStringLiteral("npc"), npc.uuid);
    const int waiting = int(rig.count(kOutboxCount));
    ASSERT_EQ(waiting, 5);

    ASSERT_TRUE(settle(rig.auth().logOut()));
    AuthController& auth = rig.auth();
    EXPECT_FALSE(auth.isSignedIn());
    EXPECT_EQ(rig.tokens.stored(), QString());
    EXPECT_EQ(rig.setting("auth_user_json"), QString());
    EXPECT_EQ(rig.count(kNpcCount), 0);
    EXPECT_EQ(rig.count(kOutboxCount), 0);
    ASSERT_TRUE(auth.unsentChangesBackup().has_value()) << "the sign-in page names it";
    const QString backup = *auth.unsentChangesBackup();
    EXPECT_TRUE(backup.startsWith(backupsFolder(rig)));
    EXPECT_TRUE(QFileInfo(backup).size() > 0);
    EXPECT_TRUE(serverNames(rig, alice.uuid, "npcs").isEmpty());

    rig.offline = false;
    rig.restart();
    ASSERT_FALSE(rig.restored().isSignedIn());
    signIn(rig, "alice");
    ASSERT_EQ(offered(rig), backup);
    const ImportReport report = bringBack(rig, backup);
    EXPECT_TRUE(report.error.isEmpty()) << report.error.toStdString();
    EXPECT_EQ(report.restored, waiting) << report.message().toStdString();
    ASSERT_TRUE(settle(rig.sync().flush()));

    EXPECT_EQ(rig.count(kOutboxCount), 0);
    EXPECT_EQ(serverNames(rig, alice.uuid, "npcs"), QStringList({"Innkeeper"}));
    EXPECT_EQ(serverNames(rig, alice.uuid, "characters"), QStringList({"Aria"}));
    EXPECT_EQ(serverNames(rig, alice.uuid, "campaigns"), QStringList({"New campaign"}));
    const Json pins = json::member(rig.server.service().snapshotOf(alice.uuid), "entity_pins");
    ASSERT_EQ(pins.size(), 1u);
    EXPECT_EQ(json::textOf(json::member(pins[0], "entity_id")), npc.uuid);
    EXPECT_EQ(offered(rig), std::nullopt) << "brought back: offered no more";
}

// Online, a row set aside (the server refused it, or it is too large to sync) never leaves
// with the flush: Log out keeps it in the backup too.
TEST(UnsentChangesKept, LogOutKeepsARowSetAsideWhileOnline)
{
    SessionRig rig;
    const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
    ASSERT_FALSE(rig.restored().isSignedIn());
    signIn(rig, "alice");
    rig.db().createNpc(QStringLiteral("Set aside"), QStringLiteral("{}"));
    rig.db().createNpc(QStringLiteral("Sent"), QStringLiteral("{}"));
    const std::vector<RowMap> rows = rig.db().pendingOutbox();
    ASSERT_EQ(rows.size(), 2u);
    OutboxSetAside(rig.db()).add(rows.front());

    ASSERT_TRUE(settle(rig.auth().logOut()));
    EXPECT_EQ(serverNames(rig, alice.uuid, "npcs"), QStringList({"Sent"}));
    ASSERT_TRUE(rig.auth().unsentChangesBackup().has_value());
    QFile file(*rig.auth().unsentChangesBackup());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json bundle = json::parse(file.readAll().toStdString());
    const Json& outbox = bundle["unsent_changes"]["outbox"];
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(json::textOf(outbox[0]["entity_uuid"]), columnOf(rows.front(), "entity_uuid").textForm());
    EXPECT_EQ(rig.count(kNpcCount), 0);
}

// A cached account whose token is gone (its session ended on the sign-in page with its
// data kept) has an NPC that never reached its server; another account signs in. The NPC
// goes into a backup for the first account before the clear, and is offered to it, not to
// the other, at its next sign-in.
TEST(UnsentChangesKept, AnotherAccountsSignInKeepsThemForTheFirst)
{
    SessionRig rig;
    auto& service = rig.server.service();
    const test::FakeUser alice = service.addUser("a@example.com", "alice", "pw");
    const test::FakeUser bob = service.addUser("b@example.com", "bob", "pw");
    rig.setting("auth_user_json", userJson(bob));
    rig.db().createNpc(QStringLiteral("Bob's NPC"), QStringLiteral("{}"));
    ASSERT_FALSE(rig.restored().isSignedIn()) << "no token";

    signIn(rig, "alice");
    EXPECT_EQ(rig.auth().user()->uuid, alice.uuid);
    EXPECT_EQ(rig.count(kNpcCount), 0);
    EXPECT_TRUE(serverNames(rig, alice.uuid, "npcs").isEmpty()) << "never another account's rows";
    EXPECT_EQ(offered(rig), std::nullopt) << "not alice's";
    const Json offers = json::parse(rig.db().getSetting(BackupOfferController::offersKey).toStdString());
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(json::textOf(offers[0]["account"]), bob.uuid);
    const QString backup = json::textOf(offers[0]["path"]);

    ASSERT_TRUE(settle(rig.auth().logOut()));
    signIn(rig, "bob");
    ASSERT_EQ(offered(rig), backup);
    EXPECT_EQ(bringBack(rig, backup).restored, 1);
    ASSERT_TRUE(settle(rig.sync().flush()));
    EXPECT_EQ(serverNames(rig, bob.uuid, "npcs"), QStringList({"Bob's NPC"}));
    EXPECT_TRUE(serverNames(rig, alice.uuid, "npcs").isEmpty());
}

// Signs in again after the session's container was replaced, online or not.
void restartAs(SessionRig& rig, bool offline, bool signedIn)
{
    rig.offline = offline;
    rig.restart();
    ASSERT_EQ(rig.restored().isSignedIn(), signedIn);
}

// Log out while offline, with changes waiting: the backup it wrote.
QString logOutWithBackup(SessionRig& rig)
{
    EXPECT_TRUE(settle(rig.auth().logOut()));
    EXPECT_TRUE(rig.auth().unsentChangesBackup().has_value());
    return rig.auth().unsentChangesBackup().value_or(QString());
}

// Alice signed in, her campaign (with what `parts` adds to it) sent to the server, then
// edited offline: the backup Log out wrote of that edit.
struct EditedOffline
{
    test::FakeUser alice;
    Campaign campaign;
    QString backup;
};
EditedOffline campaignEditedOffline(SessionRig& rig, const std::function<void(const Campaign&)>& parts = {})
{
    EditedOffline made;
    made.alice = rig.server.service().addUser("a@example.com", "alice", "pw");
    EXPECT_FALSE(rig.restored().isSignedIn());
    signIn(rig, "alice");
    made.campaign = rig.db().createCampaign(QStringLiteral("Tomb"), QString());
    if (parts)
        parts(made.campaign);
    EXPECT_TRUE(settle(rig.sync().flush()));
    restartAs(rig, true, true);
    rig.clock.advanceMillis(60'000);
    rig.db().saveCampaign(made.campaign, QStringLiteral(R"({"sections": {"lore": "offline"}})"));
    made.backup = logOutWithBackup(rig);
    return made;
}

// A campaign edited offline goes into a backup at Log out. Signed in again, it is deleted
// here and the server takes the delete; an ordinary Log out (nothing waits) and a sign-in
// come between. Bringing the backup back then leaves the campaign deleted, here and on the
// server, and says it stayed deleted.
TEST(UnsentChangesKept, ADeleteHereOutlivesALogOutBeforeTheBringBack)
{
    SessionRig rig;
    const auto [alice, tomb, backup] = campaignEditedOffline(rig);

    restartAs(rig, false, false);
    signIn(rig, "alice");
    ASSERT_EQ(offered(rig), backup);
    rig.clock.advanceMillis(60'000);
    rig.db().deleteCampaign(tomb.uuid);
    ASSERT_TRUE(settle(rig.sync().flush()));
    ASSERT_TRUE(serverNames(rig, alice.uuid, "campaigns").isEmpty());
    ASSERT_TRUE(settle(rig.auth().logOut()));
    EXPECT_FALSE(rig.auth().unsentChangesBackup().has_value()) << "nothing waited";

    signIn(rig, "alice");
    ASSERT_EQ(offered(rig), backup);
    const ImportReport report = bringBack(rig, backup);
    EXPECT_EQ(report.restored, 0);
    EXPECT_EQ(report.stayedDeleted, 1);
    EXPECT_TRUE(report.message().startsWith(QStringLiteral("1 record stayed deleted")))
        << report.message().toStdString();
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM campaigns"), 0);
    EXPECT_EQ(rig.count(kOutboxCount), 0);
    ASSERT_TRUE(settle(rig.sync().flush()));
    EXPECT_TRUE(serverNames(rig, alice.uuid, "campaigns").isEmpty());
}

// The campaign edited offline is in a first backup; signed in again it is deleted offline and
// a second Log out backs the delete up. The newer backup is offered first and deletes it;
// the older one, brought back after it, never brings it back nor replaces the queued delete,
// so the server gets the delete. Also where nothing noted the delete here (an older version
// made it): bringing back the newer backup notes it.
TEST(UnsentChangesKept, AnOlderBackupNeverUndoesANewerOnesDelete)
{
    for (const bool notedHere : {true, false}) {
        SCOPED_TRACE(notedHere ? "deleted here" : "the delete known only from the newer backup");
        SessionRig rig;
        const auto [alice, tomb, older] = campaignEditedOffline(rig);

        restartAs(rig, false, false);
        signIn(rig, "alice");
        restartAs(rig, true, true);
        rig.clock.advanceMillis(60'000);
        rig.db().deleteCampaign(tomb.uuid);
        const QString newer = logOutWithBackup(rig);
        if (!notedHere)
            Statement(rig.db().ready(), "DELETE FROM rows_changed_here").run();

        restartAs(rig, false, false);
        signIn(rig, "alice");
        ASSERT_EQ(offered(rig), newer);
        EXPECT_GE(bringBack(rig, newer).restored, 1);
        ASSERT_EQ(offered(rig), older);
        const ImportReport report = bringBack(rig, older);
        EXPECT_EQ(report.stayedDeleted, 1) << report.message().toStdString();
        EXPECT_EQ(rig.count("SELECT COUNT(*) FROM campaigns"), 0);
        EXPECT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox WHERE entity_type = 'campaign'"), 1);
        EXPECT_EQ(
            rig.count("SELECT COUNT(*) FROM sync_outbox WHERE entity_type = 'campaign' AND op = 'delete'"), 1)
            << "the delete still waits";
        ASSERT_TRUE(settle(rig.sync().flush()));
        EXPECT_TRUE(serverNames(rig, alice.uuid, "campaigns").isEmpty());
    }
}

// A combatant removed here after the backup (and sent) stays removed when the backup, which
// brings back its campaign, comes back after a Log out and a sign-in.
TEST(UnsentChangesKept, ACombatantRemovedHereStaysRemoved)
{
    SessionRig rig;
    Encounter hall;
    const auto [alice, keep, backup] = campaignEditedOffline(rig, [&rig, &hall](const Campaign& campaign) {
        hall = rig.db().createEncounter(QStringLiteral("Hall"), campaign.uuid);
        for (const char* name : {"Goblin", "Orc"})
            rig.db().addCombatant(hall.uuid, QString::fromLatin1(name), QStringLiteral("monster"), 12, 13, 7,
                                  7, false);
    });

    restartAs(rig, false, false);
    signIn(rig, "alice");
    rig.clock.advanceMillis(60'000);
    for (const Combatant& combatant : rig.db().combatantsOf(hall.uuid)) {
        if (combatant.name == QLatin1String("Goblin"))
            rig.db().removeCombatant(combatant.id);
    }
    ASSERT_TRUE(settle(rig.sync().flush()));
    const QString aliceUuid = alice.uuid; // a structured binding is not captured by every compiler
    const auto serverHolds = [&](const char* name) {
        return QString::fromStdString(json::dumpCompact(rig.server.service().snapshotOf(aliceUuid)))
            .contains(QLatin1String(name));
    };
    ASSERT_FALSE(serverHolds("Goblin"));
    ASSERT_TRUE(settle(rig.auth().logOut()));

    signIn(rig, "alice");
    ASSERT_EQ(offered(rig), backup);
    const ImportReport report = bringBack(rig, backup);
    EXPECT_EQ(report.stayedDeleted, 1) << report.message().toStdString();
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM combatants WHERE name = 'Goblin'"), 0);
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM combatants WHERE name = 'Orc'"), 1);
    ASSERT_TRUE(settle(rig.sync().flush()));
    EXPECT_FALSE(serverHolds("Goblin"));
    EXPECT_TRUE(serverHolds("Orc"));
}

// No backup can be written (a file where the backup folder should be): Log out ends the
// session but clears nothing, and the sign-in page says so; the same account's next sign-in
// keeps and sends the changes, and another account's sign-in is refused with the reason.
TEST(UnsentChangesKept, ABackupThatCannotBeWrittenClearsNothing)
{
    SessionRig rig;
    auto& service = rig.server.service();
    const test::FakeUser alice = service.addUser("a@example.com", "alice", "pw");
    service.addUser("b@example.com", "bob", "pw");
    rig.tokens.write(service.issueToken(alice.uuid));
    rig.setting("auth_user_json", userJson(alice));
    rig.offline = true;
    rig.restart();
    ASSERT_TRUE(rig.restored().isSignedIn());
    rig.db().createNpc(QStringLiteral("Unsent"), QStringLiteral("{}"));
    QFile blocker(backupsFolder(rig));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ASSERT_TRUE(settle(rig.auth().logOut()));
    EXPECT_FALSE(rig.auth().isSignedIn());
    EXPECT_EQ(rig.tokens.stored(), QString());
    EXPECT_TRUE(rig.auth().unsentChangesKept());
    EXPECT_FALSE(rig.auth().unsentChangesBackup().has_value());
    EXPECT_EQ(rig.count(kNpcCount), 1);
    EXPECT_EQ(rig.count(kOutboxCount), 1);
    EXPECT_EQ(rig.setting("auth_user_json"), userJson(alice)) << "still the data's account";

    rig.offline = false;
    rig.restart();
    ASSERT_FALSE(rig.restored().isSignedIn());
    QFuture<void> refused = rig.auth().logIn(QStringLiteral("bob"), QStringLiteral("pw"));
    ASSERT_TRUE(settle(refused));
    QString said;
    try {
        refused.waitForFinished();
    } catch (const AuthException& error) {
        said = error.message;
    }
    EXPECT_TRUE(said.contains(QStringLiteral("could not be saved in a backup"))) << said.toStdString();
    EXPECT_FALSE(rig.auth().isSignedIn());
    EXPECT_EQ(rig.count(kNpcCount), 1);
    EXPECT_EQ(rig.count(kOutboxCount), 1);
    EXPECT_EQ(rig.tokens.stored(), QString());

    signIn(rig, "alice");
    EXPECT_EQ(rig.count(kOutboxCount), 0);
    EXPECT_EQ(serverNames(rig, alice.uuid, "npcs"), QStringList({"Unsent"}));
}

// The install key found damaged when a backup is written (a crash left its file empty) is
// replaced, and the backup signed with the new one; where no key can be had at all, the
// backup is still written, unsigned, and the log says so.
TEST(UnsentChangesKept, ABackupIsSignedDespiteADamagedKeyAndNeverUnsignedSilently)
{
    for (const bool keyStuck : {false, true}) {
        SCOPED_TRACE(keyStuck ? "no key can be had" : "an empty key file");
        SessionRig rig;
        const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
        rig.setting("auth_user_json", userJson(alice));
        const QDir data = QFileInfo(rig.db().filePath()).dir();
        QFile empty(data.filePath(QStringLiteral("install-key")));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        if (keyStuck) {
            // Every name the damaged key could be moved aside to is taken.
            for (int n = 1; n <= 100; ++n)
                ASSERT_TRUE(data.mkdir(QStringLiteral("install-key.damaged") +
                                       (n == 1 ? QString() : QStringLiteral("-%1").arg(n))));
        }
        rig.db().createNpc(QStringLiteral("Kept"), QStringLiteral("{}"));

        const std::optional<QString> path = unsent_changes_backup::writeIfUnsent(rig.db(), rig.log);
        ASSERT_TRUE(path.has_value());
        QFile file(*path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const Json bundle = json::parse(file.readAll().toStdString());
        const Json& signature = json::member(bundle, unsent_changes::signatureKey);
        const QString logged = rig.log.everything();
        if (keyStuck) {
            EXPECT_TRUE(signature.is_null());
            EXPECT_TRUE(logged.contains(QStringLiteral("could not be moved aside"))) << logged.toStdString();
            EXPECT_TRUE(logged.contains(QStringLiteral("written without a signature")))
                << logged.toStdString();
        } else {
            EXPECT_TRUE(unsent_changes::signatureHolds(json::member(bundle, unsent_changes::bundleKey),
                                                       install_key::of(rig.db(), rig.log), signature));
            EXPECT_TRUE(logged.contains(QStringLiteral("The install key was damaged (it is empty)")))
                << logged.toStdString();
            EXPECT_FALSE(logged.contains(QStringLiteral("without a signature")));
        }
    }
}

// Reads that fail while the flag is up, for the files whose name holds `name`: what a file
// held open by another program, or an I/O error, does (permissions do not stop the tests'
// user).
struct FailingReads
{
    std::shared_ptr<std::atomic<bool>> failing = std::make_shared<std::atomic<bool>>(true);
    QString name;

    void install(SessionRig& rig) const
    {
        rig.container->override(backupFileReaderProvider, [flag = failing, name = name](StateContainer&) {
            return std::make_unique<BackupFileReader>(
                [flag, name](const QString& path, QString& error) -> std::optional<QByteArray> {
                    if (*flag && path.contains(name)) {
                        error = QStringLiteral("Resource temporarily unavailable");
                        return std::nullopt;
                    }
                    return unsent_changes_backup::readFromDisk(path, error);
                });
        });
    }
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A backup file is never deleted for what one read found. One that could not be read this
// time stays where it is, is not offered, is logged, and is offered once it reads again; a
// file read whole that is no backup (empty, cut short, other JSON) is moved into
// "backups/unreadable" unchanged and the user is told once. What a stopped write left
// behind in the folder is removed.
TEST(UnsentChangesKept, ABackupIsNeverDeletedForWhatOneReadFound)
{
    SessionRig rig;
    const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
    ASSERT_FALSE(rig.restored().isSignedIn());
    signIn(rig, "alice");
    // Two backups, each followed by the clear it was written for; the later one is held.
    rig.db().createNpc(QStringLiteral("Older"), QStringLiteral("{}"));
    const std::optional<QString> older = unsent_changes_backup::writeIfUnsent(rig.db(), rig.log);
    ASSERT_TRUE(older.has_value());
    rig.db().clearAccountData();
    rig.clock.advanceMillis(60'000);
    rig.db().createNpc(QStringLiteral("Held"), QStringLiteral("{}"));
    const std::optional<QString> held = unsent_changes_backup::writeIfUnsent(rig.db(), rig.log);
    ASSERT_TRUE(held.has_value());
    rig.db().clearAccountData();
    const QByteArray whole = bytesOf(*held);

    const QString folder = backupsFolder(rig);
    const auto make = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const std::map<QString, QByteArray> notBackups{
        {QStringLiteral("unsent-changes-empty.json"), QByteArray()},
        {QStringLiteral("unsent-changes-cut.json"), whole.left(whole.size() / 2)},
        {QStringLiteral("unsent-changes-other.json"), QByteArray("{\"characters\":[]}")},
    };
    for (const auto& [name, bytes] : notBackups)
        make(name, bytes);
    const QString partial = make(QStringLiteral(".partial-left"), "half");
    QFile stale(partial);
    ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        stale.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    stale.close();

    rig.restart();
    FailingReads reads;
    reads.name = QFileInfo(*held).fileName();
    reads.install(rig);
    ASSERT_TRUE(rig.restored().isSignedIn());
    EXPECT_EQ(offered(rig), older) << "the held one cannot be read now";
    BackupOfferController& offers = rig.container->read(backupOfferProvider);
    const QString notice = offers.takeNotice();
    EXPECT_TRUE(notice.contains(QStringLiteral("3 backups of unsent changes were empty or damaged")))
        << notice.toStdString();
    EXPECT_EQ(bytesOf(*held), whole) << "left where it is";
    EXPECT_TRUE(rig.log.everything().contains(QStringLiteral("could not be read; it stays")))
        << rig.log.everything().toStdString();
    const QDir unreadable(QDir(folder).filePath(QStringLiteral("unreadable")));
    for (const auto& [name, bytes] : notBackups) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(name)));
        EXPECT_EQ(bytesOf(unreadable.filePath(name)), bytes) << "moved aside, as it was";
    }
    EXPECT_FALSE(QFileInfo::exists(partial));

    // The next read tells nothing again, and offers the held backup once it can be read.
    EXPECT_EQ(offered(rig), older);
    EXPECT_TRUE(offers.takeNotice().isEmpty()) << "told once";
    *reads.failing = false;
    EXPECT_EQ(offered(rig), held);
    EXPECT_EQ(bringBack(rig, *held).restored, 1);
    EXPECT_EQ(offered(rig), older);
}

// A Log out that wrote its backup and was killed before the clear leaves the changes in the
// store: that backup is not offered while they are, and once the next Log out's backup holds
// them again (or they were sent), only that one is offered. A backup offered is found by the
// account it names, also when it was never remembered for it.
TEST(UnsentChangesKept, ABackupOfChangesStillHereOrBackedUpAgainIsNotOffered)
{
    for (const bool sentMeanwhile : {false, true}) {
        SCOPED_TRACE(sentMeanwhile ? "sent before the next Log out" : "backed up again at the next Log out");
        SessionRig rig;
        const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
        ASSERT_FALSE(rig.restored().isSignedIn());
        signIn(rig, "alice");
        restartAs(rig, true, true);
        rig.db().createNpc(QStringLiteral("First"), QStringLiteral("{}"));
        // Log out's backup, then the program was killed: no clear, nothing remembered.
        const std::optional<QString> killed = unsent_changes_backup::writeIfUnsent(rig.db(), rig.log);
        ASSERT_TRUE(killed.has_value());
        rig.clock.advanceMillis(60'000);
        rig.restart();
        ASSERT_TRUE(rig.restored().isSignedIn());
        EXPECT_EQ(offered(rig), std::nullopt) << "its changes are still here";

        if (sentMeanwhile) {
            restartAs(rig, false, true);
            ASSERT_TRUE(settle(rig.sync().flush()));
            ASSERT_EQ(rig.count(kOutboxCount), 0);
        } else {
            rig.db().createNpc(QStringLiteral("Second"), QStringLiteral("{}"));
        }
        ASSERT_TRUE(settle(rig.auth().logOut()));
        const std::optional<QString> again = rig.auth().unsentChangesBackup();
        EXPECT_EQ(again.has_value(), !sentMeanwhile);

        restartAs(rig, false, false);
        signIn(rig, "alice");
        EXPECT_EQ(offered(rig), again);
        if (again) {
            EXPECT_EQ(bringBack(rig, *again).restored, 2);
            EXPECT_EQ(offered(rig), std::nullopt) << "the first backup of the same changes is not offered";
        }
        ASSERT_TRUE(settle(rig.sync().flush()));
        QStringList expected{QStringLiteral("First")};
        if (!sentMeanwhile)
            expected << QStringLiteral("Second");
        EXPECT_EQ(serverNames(rig, alice.uuid, "npcs"), expected);
    }
}

// A backup the session never remembered (written while no account was cached, or the
// remembering failed) is offered at the sign-in of the account it names, and only to it.
TEST(UnsentChangesKept, ABackupIsOfferedToTheAccountItNames)
{
    SessionRig rig;
    auto& service = rig.server.service();
    const test::FakeUser alice = service.addUser("a@example.com", "alice", "pw");
    service.addUser("b@example.com", "bob", "pw");
    rig.setting("auth_user_json", userJson(alice));
    rig.db().createNpc(QStringLiteral("Alice's NPC"), QStringLiteral("{}"));
    const std::optional<QString> backup = unsent_changes_backup::writeIfUnsent(rig.db(), rig.log);
    ASSERT_TRUE(backup.has_value());
    rig.db().clearAccountData();
    rig.setting("auth_user_json", QString());
    ASSERT_EQ(rig.setting(BackupOfferController::offersKey), QStringLiteral("<absent>"));

    rig.restart();
    ASSERT_FALSE(rig.restored().isSignedIn());
    signIn(rig, "bob");
    EXPECT_EQ(offered(rig), std::nullopt);
    ASSERT_TRUE(settle(rig.auth().logOut()));
    signIn(rig, "alice");
    ASSERT_EQ(offered(rig), backup);
    EXPECT_EQ(bringBack(rig, *backup).restored, 1);
}

// A backup signed with a key that was moved aside since (an older version did that when
// the key could not be opened once) is still this install's: its changes come back.
TEST(UnsentChangesKept, ABackupSignedWithAKeyMovedAsideStillComesBack)
{
    SessionRig rig;
    rig.server.service().addUser("a@example.com", "alice", "pw");
    ASSERT_FALSE(rig.restored().isSignedIn());
    signIn(rig, "alice");
    restartAs(rig, true, true);
    rig.db().createNpc(QStringLiteral("Kept"), QStringLiteral("{}"));
    ASSERT_TRUE(settle(rig.auth().logOut()));
    ASSERT_TRUE(rig.auth().unsentChangesBackup().has_value());
    const QString backup = *rig.auth().unsentChangesBackup();
    const QDir data = QFileInfo(rig.db().filePath()).dir();
    ASSERT_TRUE(QFile::rename(data.filePath(QStringLiteral("install-key")),
                              data.filePath(QStringLiteral("install-key.damaged"))));

    restartAs(rig, false, false);
    signIn(rig, "alice");
    ASSERT_EQ(offered(rig), backup);
    const ImportReport report = bringBack(rig, backup);
    EXPECT_EQ(report.restored, 1) << report.message().toStdString();
    EXPECT_FALSE(report.unsignedBackup);
}

} // namespace
} // namespace rurevuru
