/*
 * Checks that changes still waiting to be sent come back from a backup only where they belong, and
 * that the files kept on disk can be read by their owner alone. The import tests share one path:
 * sign in, take a backup of the store or write its JSON by hand, import it, then compare rows,
 * settings and outbox. They work on the fixture's single store, so where a backup is taken, the
 * account data is cleared after it and before the import. The last two tests leave the import
 * aside and look at the modes of files and folders.
 */
#include "data/private_files.h"
#include "data/unsent_changes.h"
#include "json_io_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace rurevuru::test {
namespace {

// Group and others may read: the kind of mode that ownerOnly has to refuse.
constexpr QFileDevice::Permissions wide =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// Holds no owner bits, so a test against this mask says nothing about what the owner may do.
constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;

// A path that does not exist gives false, so a missing file cannot pass for a private one.
bool ownerOnly(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() & others);
}

class UnsentChangesTest : public JsonIoTest
{
protected:
    // Writes the user straight into the settings, with no sign-in on a server. The uuid is put
    // into the JSON unescaped, so it must hold no quotes or backslashes.
    void signInAs(const char* uuid)
    {
        store.db.setSetting(QStringLiteral("auth_user_json"),
                            QStringLiteral(R"({"uuid":"%1","email":"a@example.com","username":"a"})")
                                .arg(QString::fromLatin1(uuid)));
    }

    // The backup as the session writes it: the bundle with the waiting changes beside it.
    QString backupOfEverything()
    {
        Json bundle = io.bundle();
        std::optional<Json> unsent = unsent_changes::capture(store.db);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning QString does not allow. value_or then lets the helper finish with an empty
        // object after the failure is recorded.
        EXPECT_TRUE(unsent.has_value());
        bundle[std::string(unsent_changes::bundleKey)] = unsent.value_or(Json::object());
        return json::dumpCompactQ(bundle);
    }

    // Turns each waiting row into text such as character/scout/upsert, so that one comparison
    // covers the whole queue: its length, its order and the three columns.
    std::vector<QString> outbox()
    {
        std::vector<QString> keys;
        for (const RowMap& row : store.db.pendingOutbox())
            keys.push_back(columnOf(row, "entity_type").textForm() + QLatin1Char('/') +
                           columnOf(row, "entity_uuid").textForm() + QLatin1Char('/') +
                           columnOf(row, "op").textForm());
        return keys;
    }
};

// A backup is replayed only into the account it was taken from; anywhere else it imports
// as copies, like any export, and none of its changes is queued under their identifiers.
TEST_F(UnsentChangesTest, ReplaysOnlyIntoItsOwnAccount)
{
    struct Case
    {
        const char* name;
        const char* importer; // nullptr: nobody signed in
        bool replayed;
    };
    for (const Case& c : {Case{"same account", "alice", true}, Case{"another account", "bob", false},
                          Case{"nobody signed in", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so what the previous case imported and queued has to go
        // first.
        store.db.clearAccountData();
        signInAs("alice");
        // Nothing is queued by hand here: creating the npc also puts its upsert in the outbox, and
        // that is the entry the first case expects back.
        const Npc npc = store.db.createNpc(QStringLiteral("Made offline"), QStringLiteral("{}"));
        const QString backup = backupOfEverything();
        // With the npc and its queue entry gone, a count of 1 after the import can only come from
        // the backup.
        store.db.clearAccountData();
        // With no importer the user setting is blanked outright, so the case does not depend on
        // whether clearing the account data also ends the session.
        if (c.importer)
            signInAs(c.importer);
        else
            store.db.setSetting(QStringLiteral("auth_user_json"), QString());

        const ImportResult result = io.importText(backup);
        ASSERT_FALSE(result.failed()) << result.error.toStdString();
        EXPECT_EQ(result.restored, c.replayed ? 1 : 0);
        EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM npcs"), c.replayed ? 1 : 0);
        EXPECT_EQ(outbox(), c.replayed ? std::vector<QString>{QStringLiteral("npc/") + npc.uuid +
                                                              QStringLiteral("/upsert")}
                                       : std::vector<QString>{});
        // For bob and for nobody the rest of the bundle adds nothing either, so the npc count
        // stays 0 and the message says so.
        EXPECT_EQ(result.message(), c.replayed ? QStringLiteral("Brought back 1 unsent change")
                                               : QStringLiteral("Nothing was imported."));
    }
}

// A record saved here after the backup was taken (pulled from another device since) keeps
// its newer state, and its older change is not sent again.
TEST_F(UnsentChangesTest, ANewerRecordHereWins)
{
    signInAs("alice");
    const Character hero =
        addCharacter(QStringLiteral("hero"), QStringLiteral("Old name"), QStringLiteral("{}"),
                     QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-05-02T10:00:00.000Z"));
    const Character scout =
        addCharacter(QStringLiteral("scout"), QStringLiteral("Scout offline"), QStringLiteral("{}"),
                     QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-05-02T10:00:00.000Z"));
    // Both changes have to be waiting when the backup is taken, or the import would have nothing
    // to weigh against the rows added below.
    store.db.enqueueOutbox(QStringLiteral("character"), hero.uuid);
    store.db.enqueueOutbox(QStringLiteral("character"), scout.uuid);
    const QString backup = backupOfEverything();
    store.db.clearAccountData();
    // The rows return with dates on either side of the backup's 2 May. Hero is dated 1 June, newer
    // than its change, and stays as it is; scout is dated 1 May at 12:00, older than its change,
    // and is overwritten.
    addCharacter(QStringLiteral("hero"), QStringLiteral("Renamed elsewhere"), QStringLiteral("{}"),
                 QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-06-01T10:00:00.000Z"));
    addCharacter(QStringLiteral("scout"), QStringLiteral("Scout on the server"), QStringLiteral("{}"),
                 QStringLiteral("2024-05-01T10:00:00.000Z"), QStringLiteral("2024-05-01T12:00:00.000Z"));

    const ImportResult result = io.importText(backup);
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    // Only scout counts. Hero's change is dropped altogether, neither applied nor queued.
    EXPECT_EQ(result.restored, 1);
    // Sorting by uuid puts hero before scout, which fixes the order of the names compared below.
    Statement names(store.db.ready(), "SELECT name FROM characters ORDER BY uuid");
    std::vector<QString> stored;
    while (names.step())
        stored.push_back(names.column(0).textForm());
    // The parentheses keep the comma between the braces from splitting the macro's arguments.
    EXPECT_EQ(stored,
              (std::vector<QString>{QStringLiteral("Renamed elsewhere"), QStringLiteral("Scout offline")}));
    EXPECT_EQ(outbox(), std::vector<QString>{QStringLiteral("character/scout/upsert")});
}

// The file decides which changes come back, never which tables or settings are written:
// a forged backup cannot change the session, the server choice or an unknown table.
TEST_F(UnsentChangesTest, AForgedBackupWritesOnlyWhatAChangeStandsFor)
{
    signInAs("alice");
    // Set beforehand, so that the check below can tell an untouched setting from one overwritten
    // with the backup's "local".
    store.db.setSetting(QStringLiteral("api_env"), QStringLiteral("production"));
    // The account matches the signed-in one, so the replay does run and the choice is made entry
    // by entry. Each queued change has data beside it, and the settings hold two keys that no
    // change in the queue covers.
    const QString forged = QStringLiteral(R"({
        "unsent_changes": {
            "account_uuid": "alice",
            "outbox": [
                {"entity_type": "appearance", "entity_uuid": "account", "op": "upsert"},
                {"entity_type": "local_users", "entity_uuid": "x", "op": "upsert"},
                {"entity_type": "character", "entity_uuid": "c1", "op": "upsert"}
            ],
            "rows": {
                "characters": [{"uuid": "c1", "name": "Kept", "created_at": "2024-01-01T00:00:00.000Z",
                                "updated_at": "2024-01-01T00:00:00.000Z", "no_such_column": 1}],
                "local_users": [{"uuid": "x", "email": "e", "username": "u", "password_hash": "h",
                                 "created_at": "t"}]
            },
            "settings": {"theme_mode": "light", "api_env": "local",
                         "auth_user_json": "{\"uuid\":\"mallory\"}"}
        }
    })");
    const ImportResult result = io.importText(forged);
    ASSERT_FALSE(result.failed()) << result.error.toStdString();
    // Appearance and character count, local_users does not. The theme returns because the
    // appearance change covers it, while api_env and auth_user_json from the same settings object
    // are passed over.
    EXPECT_EQ(result.restored, 2);
    EXPECT_EQ(store.db.getSetting(QStringLiteral("theme_mode")), QStringLiteral("light"));
    EXPECT_EQ(store.db.getSetting(QStringLiteral("api_env")), QStringLiteral("production"));
    EXPECT_EQ(unsent_changes::signedInAccount(store.db), QStringLiteral("alice"));
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM local_users"), 0);
    // The row arrives although it names a column the table lacks: the unknown key is skipped and
    // does not fail the import.
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM characters WHERE uuid = 'c1' AND name = 'Kept'"), 1);
}

// A row the schema refuses undoes the whole import: nothing half put back, nothing queued.
TEST_F(UnsentChangesTest, ARefusedRowUndoesEverything)
{
    signInAs("alice");
    // A complete npc is queued ahead of a character that has nothing but its uuid. If the rows
    // were kept one by one, the npc would remain, so the zero count below shows that the failure
    // takes the good row back too.
    const ImportResult result = io.importText(QStringLiteral(R"({
        "unsent_changes": {
            "account_uuid": "alice",
            "outbox": [
                {"entity_type": "npc", "entity_uuid": "n1", "op": "upsert"},
                {"entity_type": "character", "entity_uuid": "c1", "op": "upsert"}
            ],
            "rows": {
                "npcs": [{"uuid": "n1", "name": "Fine", "created_at": "t", "updated_at": "t"}],
                "characters": [{"uuid": "c1"}]
            }
        }
    })"));
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM npcs"), 0);
    EXPECT_TRUE(outbox().empty());
}

TEST(PrivateFiles, NewFilesNeverReplaceOneAnotherAndAreOwnerOnly)
{
    // The backups folder is not made here: writeNew has to create it, and the last check of the
    // test covers the mode it gets.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("backups"));
    std::vector<QString> written;
    // The same base name three times stands for backups made within one second. Numbering starts
    // at 2 and goes before the extension: same-second.json, same-second-2.json,
    // same-second-3.json.
    for (const char* content : {"first", "second", "third"}) {
        const std::optional<QString> path =
            private_files::writeNew(folder, QStringLiteral("same-second"), QStringLiteral(".json"), content);
        ASSERT_TRUE(path.has_value());
        written.push_back(QFileInfo(*path).fileName());
        EXPECT_TRUE(ownerOnly(*path));
    }
    EXPECT_EQ(written,
              (std::vector<QString>{QStringLiteral("same-second.json"), QStringLiteral("same-second-2.json"),
                                    QStringLiteral("same-second-3.json")}));
    // The names alone do not show that the later writes left the first file as it was; its content
    // does.
    QFile first(folder + QStringLiteral("/same-second.json"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("first"));
    EXPECT_TRUE(ownerOnly(folder));
}

// The store's folder and file are the user's alone, whether this run made them or an
// older one left them readable by everyone.
TEST(PrivateFiles, TheStoreIsOwnerOnly)
{
    for (const bool upgrading : {false, true}) {
        SCOPED_TRACE(upgrading ? "left readable by an older version" : "new");
        TempAppSupportFolder folder;
        const QString data = QDir(folder.path()).filePath(QStringLiteral("rurevuru"));
        const QString file = data + QStringLiteral("/app.sqlite");
        FakeClock clock;
        FakeUuidSource uuids;
        if (upgrading) {
            {
                // The inner scope closes this database before the modes are widened and the second
                // one opens. ready() has to run here, because setPermissions fails on a file that
                // does not exist.
                AppDatabase first(folder, clock, uuids);
                first.ready();
            }
            // On a folder the execute bit is what lets a user reach the files inside, so it is
            // widened along with the read bits.
            ASSERT_TRUE(QFile::setPermissions(data, wide | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                        QFileDevice::ExeOther));
            ASSERT_TRUE(QFile::setPermissions(file, wide));
            // Guards the setup: where the file system ignores the modes, the upgrade case would
            // otherwise pass without proving anything.
            ASSERT_FALSE(ownerOnly(file));
        }
        AppDatabase db(folder, clock, uuids);
        db.ready();
        // A write puts something in SQLite's write-ahead log, so the -wal file is there when its
        // mode is checked.
        db.setSetting(QStringLiteral("locale"), QStringLiteral("en"));
        EXPECT_TRUE(ownerOnly(data));
        EXPECT_TRUE(ownerOnly(file));
        EXPECT_TRUE(ownerOnly(file + QStringLiteral("-wal")));
        // Tightening must stop short of the owner's own execute bit, without which the app could
        // not enter its folder.
        EXPECT_TRUE(QFileInfo(data).permissions() & QFileDevice::ExeOwner);
    }
}

} // namespace
} // namespace rurevuru::test
