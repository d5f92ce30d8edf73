#include "data/backup/install_key.h"
#include "data/formats/json_import_steps.h"
#include "data/sync/outbox_set_aside.h"
#include "data/sheet/sheet_data.h"
#include "data/sync/sync_controller.h"
#include "data/backup/unsent_changes.h"
#include "state/auth_controller.h"
#include "state/backup_offer_controller.h"
#include "state/session_test_support.h"
#include "state/unsent_changes_backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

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

std::optional<QString> offered(SessionRig& rig)
{
    BackupOfferController& offers = rig.container->read(backupOfferProvider);
    offers.refresh();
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
        if (keyStuck) {
            // A key that cannot be read, and every name it could be moved aside to taken.
            ASSERT_TRUE(data.mkdir(QStringLiteral("install-key")));
            for (int n = 1; n <= 100; ++n)
                ASSERT_TRUE(data.mkdir(QStringLiteral("install-key.damaged") +
                                       (n == 1 ? QString() : QStringLiteral("-%1").arg(n))));
        } else {
            QFile empty(data.filePath(QStringLiteral("install-key")));
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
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

// A backup file that is empty (a crash while it was written, by an older version), cut
// short or cannot be opened is never offered: the offer and the file go, and the newest
// readable backup is offered instead. Empty files and what a stopped write left behind in
// the folder are removed at start.
TEST(UnsentChangesKept, ABackupThatCannotBeReadIsNeverOfferedAndIsRemoved)
{
    SessionRig rig;
    const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
    ASSERT_FALSE(rig.restored().isSignedIn());
    signIn(rig, "alice");
    rig.db().createNpc(QStringLiteral("Kept"), QStringLiteral("{}"));
    const std::optional<QString> good = unsent_changes_backup::writeIfUnsent(rig.db(), rig.log);
    ASSERT_TRUE(good.has_value());
    QFile goodFile(*good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray whole = goodFile.readAll();

    const QString folder = backupsFolder(rig);
    const auto make = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString empty = make(QStringLiteral("unsent-changes-empty.json"), QByteArray());
    const QString cut = make(QStringLiteral("unsent-changes-cut.json"), whole.left(whole.size() / 2));
    const QString notBackup = make(QStringLiteral("unsent-changes-other.json"), "{\"characters\":[]}");
    const QString unopenable = QDir(folder).filePath(QStringLiteral("unsent-changes-folder.json"));
    ASSERT_TRUE(QDir().mkpath(unopenable));
    // Offered newest last: each bad one after the good one.
    BackupOfferController::remember(rig.db(), *good, alice.uuid);
    for (const QString& bad : {empty, cut, notBackup, unopenable})
        BackupOfferController::remember(rig.db(), bad, alice.uuid);

    EXPECT_EQ(offered(rig), good);
    for (const QString& bad : {empty, cut, notBackup})
        EXPECT_FALSE(QFileInfo::exists(bad)) << bad.toStdString();
    EXPECT_FALSE(rig.db().getSetting(BackupOfferController::offersKey).contains(QStringLiteral("-cut")));
    EXPECT_TRUE(QFileInfo::exists(*good));

    // At the next start, an empty backup nobody remembered and a stale half-write go too.
    const QString forgotten = make(QStringLiteral("unsent-changes-forgotten.json"), QByteArray());
    const QString partial = make(QStringLiteral(".partial-left"), "half");
    QFile stale(partial);
    ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        stale.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    stale.close();
    rig.restart();
    ASSERT_TRUE(rig.restored().isSignedIn());
    EXPECT_EQ(offered(rig), good);
    EXPECT_FALSE(QFileInfo::exists(forgotten));
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_TRUE(QFileInfo::exists(*good));
}

} // namespace
} // namespace rurevuru
