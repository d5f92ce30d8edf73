/*
 * Takes the store through its life on real SQLite files in temporary folders: the first open that
 * builds and seeds the tables, a later start, the ways an open can fail, notes that outlive an
 * account's clear, the close and the time format. StoreFixture makes the store object without
 * creating the file; ready() opens it, and restart() swaps in a new object to stand for the next
 * program start. A store keeps the outcome of its first open, so a file has to be prepared before
 * that object's first ready(). RawConnection reaches the file without the store, to prepare it or
 * look inside.
 */
#include "data/store/app_database.h"
#include "data/store/app_database_test_support.h"
#include "data/store/rows_changed_here.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <map>

namespace rurevuru::test {
namespace {

// Each line must equal the text tableSchema() builds: name, type, NN, default, UNIQUE, PK, in that
// order, with columns in table order and multi-column constraints last. Defaults are the SQL text,
// so a string keeps its quotes, as in ='{}'. The keys carry no NN because SQLite reports that flag
// only where NOT NULL is declared. A change to a table's columns has to be repeated here.
const std::map<QString, QStringList>& expectedSchema()
{
    // clang-format off
    static const std::map<QString, QStringList> schema = {
        {"characters", {"id INTEGER PK", "uuid TEXT NN UNIQUE", "name TEXT NN", "is_npc INTEGER NN =0",
                        "is_favorite INTEGER NN =0", "is_archived INTEGER NN =0", "sheet_json TEXT NN ='{}'",
                        "created_at TEXT NN", "updated_at TEXT NN"}},
        {"entity_pins", {"id INTEGER PK", "entity_type TEXT NN", "entity_id TEXT NN", "sort_order INTEGER NN"}},
        {"campaigns", {"id INTEGER PK", "uuid TEXT NN UNIQUE", "name TEXT NN", "notes TEXT NN =''",
                       "data_json TEXT NN ='{}'", "created_at TEXT NN", "updated_at TEXT NN"}},
        {"campaign_members", {"id INTEGER PK", "campaign_uuid TEXT NN", "character_uuid TEXT",
                              "display_name TEXT NN", "role TEXT NN ='player'"}},
        {"npcs", {"id INTEGER PK", "uuid TEXT NN UNIQUE", "name TEXT NN", "is_lite INTEGER NN =1",
                  "is_archived INTEGER NN =0", "character_uuid TEXT", "data_json TEXT NN ='{}'",
                  "created_at TEXT NN", "updated_at TEXT NN"}},
        {"calendar_sessions", {"id INTEGER PK", "uuid TEXT NN UNIQUE", "title TEXT NN", "starts_at TEXT NN",
                               "ends_at TEXT", "campaign_uuid TEXT", "notes TEXT NN =''", "gm_notes TEXT NN =''",
                               "summary TEXT NN =''", "recap TEXT NN =''", "location TEXT NN =''",
                               "links_json TEXT NN ='[]'", "link_count INTEGER NN =0",
                               "stars_wishes_prompted INTEGER NN =0", "stars_wishes_count INTEGER NN =0"}},
        {"catalog_entries", {"id INTEGER PK", "uuid TEXT NN UNIQUE", "kind TEXT NN", "name TEXT NN",
                             "source TEXT NN ='SRD'", "data_json TEXT NN ='{}'", "is_homebrew INTEGER NN =0"}},
        {"catalog_favorites", {"id INTEGER PK", "catalog_uuid TEXT NN"}},
        {"encounters", {"id INTEGER PK", "uuid TEXT NN UNIQUE", "name TEXT NN", "campaign_uuid TEXT",
                        "is_active INTEGER NN =0", "round INTEGER NN =1", "turn_index INTEGER NN =0",
                        "created_at TEXT NN", "updated_at TEXT NN"}},
        {"combatants", {"id INTEGER PK", "uuid TEXT NN UNIQUE", "encounter_uuid TEXT NN", "name TEXT NN",
                        "source_type TEXT NN", "source_uuid TEXT", "initiative INTEGER NN =0",
                        "ac INTEGER NN =10", "hp INTEGER NN =0", "max_hp INTEGER NN =0",
                        "conditions TEXT NN ='[]'", "death_saves_success INTEGER NN =0",
                        "death_saves_fail INTEGER NN =0", "is_hidden INTEGER NN =0", "sort_order INTEGER NN"}},
        {"combat_logs", {"id INTEGER PK", "encounter_uuid TEXT NN", "at TEXT NN", "message TEXT NN"}},
        {"app_settings", {"key TEXT PK", "value TEXT NN"}},
        {"local_users", {"id INTEGER PK", "uuid TEXT NN UNIQUE", "email TEXT NN UNIQUE",
                         "username TEXT NN UNIQUE", "password_hash TEXT NN", "created_at TEXT NN"}},
        {"sync_outbox", {"id INTEGER PK", "entity_type TEXT NN", "entity_uuid TEXT NN",
                         "op TEXT NN ='upsert'", "queued_at TEXT NN", "UNIQUE(entity_type,entity_uuid)"}},
        {"contacts", {"id INTEGER PK", "uuid TEXT NN UNIQUE", "username TEXT NN", "is_favorite INTEGER NN =0",
                      "is_saved INTEGER NN =0", "data_json TEXT NN ='{}'"}},
        {"shared_items", {"id INTEGER PK", "kind TEXT NN", "uuid TEXT NN", "name TEXT NN",
                          "meta_json TEXT NN ='{}'", "updated_at TEXT NN"}},
        {"notifications", {"id INTEGER PK", "remote_id INTEGER NN UNIQUE", "type TEXT NN =''",
                           "title TEXT NN =''", "body TEXT NN =''", "link_url TEXT NN =''",
                           "is_read INTEGER NN =0", "created_at TEXT NN"}},
        {"rows_changed_here", {"id INTEGER PK", "kind TEXT NN", "uuid TEXT NN", "changed_at TEXT NN",
                               "account TEXT NN =''", "UNIQUE(kind,uuid)"}},
        {"pull_memory", {"list INTEGER PK", "pulled BLOB NN", "rows BLOB", "rows_check INTEGER NN =0",
                         "zone TEXT NN", "account TEXT NN", "version INTEGER NN"}},
    };
    // clang-format on
    return schema;
}

TEST(AppDatabaseOpen, NewFileGetsEveryTableTheSeedAndVersion9)
{
    StoreFixture f;
    EXPECT_EQ(f.db->filePath(), f.filePath());
    EXPECT_FALSE(QFile::exists(f.filePath())); // nothing happens before the first use

    sqlite3* db = f.db->ready();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(f.db->ready(), db); // opened once, shared by every later caller
    EXPECT_TRUE(QFile::exists(f.filePath()));
    EXPECT_EQ(queryInt(db, "PRAGMA user_version"), 9);
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM catalog_entries"), 107);

    QStringList expectedNames;
    for (const auto& [name, columns] : expectedSchema())
        expectedNames << name;
    expectedNames.sort();
    // Comparing the whole list also catches a table that is not expected, which the loop over the
    // expected ones below would pass over.
    EXPECT_EQ(tableNames(db), expectedNames);
    for (const auto& [name, columns] : expectedSchema())
        EXPECT_EQ(tableSchema(db, name), columns) << name.toStdString();

    // Only the implicit indexes of keys and unique constraints; every integer key counts up,
    // but the kept pulls', which is the number of a list.
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                           "AND name NOT LIKE 'sqlite_autoindex_%'"),
              0);
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                           "'sqlite_%' AND name NOT IN ('app_settings', 'pull_memory') "
                           "AND sql NOT LIKE '%AUTOINCREMENT%'"),
              0);
}

TEST(AppDatabaseOpen, SecondStartChangesNothing)
{
    StoreFixture f;
    f.db->ready();
    f.restart();
    const QByteArray before = fileBytes(f.filePath());
    // fileBytes() gives an empty array for a file it cannot open, so without this two failed reads
    // would pass as an unchanged file.
    ASSERT_FALSE(before.isEmpty());

    sqlite3* db = f.db->ready();
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM catalog_entries"), 107);
    // Closing first means that anything the close writes to the file counts in the comparison. The
    // db pointer must not be used after this.
    f.db->close();
    EXPECT_EQ(fileBytes(f.filePath()), before);
}

// The notes of what was changed and deleted here belong to an account and outlive the clear
// of its data; a file whose notes had no account yet gets the column, and its notes become
// the account's that is signed in at the next clear. Another account reads none of them.
TEST(AppDatabaseOpen, NotesOfChangesHereBelongToTheirAccountAndOutliveTheClear)
{
    StoreFixture f;
    sqlite3* db = f.db->ready();
    // Rebuilds the table without its account column. Dropping and creating a table leaves
    // user_version alone, so only the shape of the table tells the next open that the column is
    // absent.
    execSql(db, "DROP TABLE rows_changed_here");
    execSql(db, "CREATE TABLE rows_changed_here (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, "
                "uuid TEXT NOT NULL, changed_at TEXT NOT NULL, UNIQUE(kind, uuid))");
    // A deletion is stored under the kind with ":deleted" added; deletedAt() below is given the
    // plain campaign kind and finds this row.
    execSql(db, "INSERT INTO rows_changed_here (kind, uuid, changed_at) "
                "VALUES ('campaign:deleted', 'old', '2024-05-01T10:00:00.000Z')");
    f.restart();
    // Signing in means no more here than writing this setting, whose uuid tells the accounts
    // apart.
    const auto signInAs = [&f](const char* uuid) {
        f.db->setSetting(QStringLiteral("auth_user_json"),
                         QStringLiteral(R"({"uuid":"%1"})").arg(QString::fromLatin1(uuid)));
    };
    signInAs("alice");
    const QString campaign = rows_changed_here::campaignKind;
    // Before any clear, a note without an account can still be read by whoever is signed in.
    EXPECT_EQ(rows_changed_here::deletedAt(*f.db, campaign, QStringLiteral("old")),
              QStringLiteral("2024-05-01T10:00:00.000Z"));
    rows_changed_here::noteDeleted(*f.db, campaign, QStringLiteral("new"));
    rows_changed_here::note(*f.db, rows_changed_here::sessionKind, QStringLiteral("session"));
    // This clear is the step that makes the "old" note alice's, so she has to be signed in by now.
    f.db->clearAccountData();

    for (const char* uuid : {"old", "new"})
        EXPECT_FALSE(rows_changed_here::deletedAt(*f.db, campaign, QString::fromLatin1(uuid)).isEmpty())
            << uuid;
    // An ordinary change note is read with at() and survives the clear just as the deletions do.
    EXPECT_FALSE(
        rows_changed_here::at(*f.db, rows_changed_here::sessionKind, QStringLiteral("session")).isEmpty());
    // "old" was readable while it had no account, so its absence for bob shows that alice's clear
    // claimed it.
    signInAs("bob");
    for (const char* uuid : {"old", "new"})
        EXPECT_TRUE(rows_changed_here::deletedAt(*f.db, campaign, QString::fromLatin1(uuid)).isEmpty())
            << uuid;
    f.db->clearAccountData();
    signInAs("alice");
    EXPECT_FALSE(rows_changed_here::deletedAt(*f.db, campaign, QStringLiteral("old")).isEmpty())
        << "another account's clear keeps them too";
}

// Every failure of the open names the file and its cause, leaves the file as it was,
// and is the answer to every later call of that run.
void expectOpenFails(AppDatabase& db, const QString& path, const QString& cause)
{
    std::string first;
    try {
        db.ready();
        // FAIL() returns from this helper only, so the calling test goes on to its own checks. It
        // also requires the helper to return void.
        FAIL() << "the open succeeded";
    } catch (const DatabaseError& error) {
        first = error.what();
    }
    const QString message = QString::fromStdString(first);
    // The path is empty when there is no application-support folder, and then there is no file to
    // name.
    if (!path.isEmpty()) {
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << first;
    }
    EXPECT_TRUE(message.contains(cause, Qt::CaseInsensitive)) << first;
    try {
        db.ready();
        FAIL() << "the second call succeeded";
    } catch (const DatabaseError& error) {
        // Equal text shows that the second call repeats the kept failure instead of reporting a
        // new one.
        EXPECT_EQ(std::string(error.what()), first);
    }
}

TEST(AppDatabaseOpen, NoApplicationSupportFolder)
{
    // Built by hand because StoreFixture always brings a folder that exists.
    MissingAppSupportFolder folder;
    FakeClock clock;
    FakeUuidSource uuids;
    AppDatabase db(folder, clock, uuids);
    // Asking for the path does not throw; the failure waits for ready().
    EXPECT_TRUE(db.filePath().isEmpty());
    expectOpenFails(db, QString(), "application-support folder");
}

TEST(AppDatabaseOpen, FolderThatCannotBeCreated)
{
    StoreFixture f;
    // A plain file takes the name the folder needs, so the folder cannot be made.
    QFile blocker(f.folderPath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    expectOpenFails(*f.db, f.filePath(), "could not create the folder");
}

TEST(AppDatabaseOpen, FileThatIsNotADatabaseIsLeftAlone)
{
    StoreFixture f;
    ASSERT_TRUE(QDir().mkpath(f.folderPath()));
    QByteArray text;
    // 64 lines of 36 bytes make 2304 bytes, well past the 100-byte header by which SQLite
    // recognises its files.
    for (int i = 0; i < 64; ++i)
        text += "These are my notes, not a database.\n";
    QFile file(f.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    expectOpenFails(*f.db, f.filePath(), "not a database");
    EXPECT_EQ(fileBytes(f.filePath()), text);
    // The folder must hold this one file and nothing else, so a journal or a renamed copy left by
    // the failed open would show.
    EXPECT_EQ(QDir(f.folderPath()).entryList(QDir::Files), QStringList{"app.sqlite"});
}

TEST(AppDatabaseOpen, LockedFile)
{
    StoreFixture f;
    // Builds a complete file first, so that the lock is the only thing in the way of the next
    // open.
    f.db->ready();
    f.restart();
    RawConnection other(f.filePath());
    // EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first statement that
    // needs one, and the store could open.
    other.exec("BEGIN EXCLUSIVE");
    expectOpenFails(*f.db, f.filePath(), "locked");
    other.exec("ROLLBACK");
    // No second attempt in this run, even though the lock is gone.
    EXPECT_THROW(f.db->ready(), DatabaseError);
}

TEST(AppDatabaseOpen, DamagedSchema)
{
    StoreFixture f;
    f.db->ready();
    f.restart();
    {
        // The block closes this connection before the bytes are read, so the comparison starts
        // from the finished damage.
        RawConnection other(f.filePath());
        // SQLite refuses an UPDATE of sqlite_master unless this is on.
        other.exec("PRAGMA writable_schema = ON");
        // The cut-off statement does no harm until a connection parses the schema, which the
        // store's open has to do.
        other.exec("UPDATE sqlite_master SET sql = 'CREATE TABLE entity_pins (' WHERE name = 'entity_pins'");
    }
    const QByteArray before = fileBytes(f.filePath());
    expectOpenFails(*f.db, f.filePath(), "malformed");
    EXPECT_EQ(fileBytes(f.filePath()), before);
}

TEST(AppDatabaseOpen, NewFileHoldingATableFailsAndIsRolledBack)
{
    StoreFixture f;
    ASSERT_TRUE(QDir().mkpath(f.folderPath()));
    {
        RawConnection other(f.filePath());
        // The file still has user_version 0, so the store takes it for a new one and runs into
        // this table when it creates its own campaigns.
        other.exec("CREATE TABLE campaigns (id INTEGER PRIMARY KEY)");
    }
    expectOpenFails(*f.db, f.filePath(), "already exists");

    RawConnection other(f.filePath());
    // Version 0 and the single table made above show that whatever the attempt had created was
    // rolled back.
    EXPECT_EQ(queryInt(other.get(), "PRAGMA user_version"), 0);
    EXPECT_EQ(tableNames(other.get()), QStringList{"campaigns"});
    // Repairing the file does not help this run: the failure is kept.
    other.exec("DROP TABLE campaigns");
    EXPECT_THROW(f.db->ready(), DatabaseError);
}

// Hands out one UUID over and over, so the second seeded row breaks the unique key.
class RepeatingUuidSource final : public UuidSource
{
public:
    QString newUuid() override { return QStringLiteral("00000000-0000-4000-8000-000000000042"); }
};

TEST(AppDatabaseOpen, FailedSeedLeavesNothingBehind)
{
    // The parts are put together here because StoreFixture is tied to FakeUuidSource, whose place
    // the repeating source has to take.
    TempAppSupportFolder folder;
    FakeClock clock;
    RepeatingUuidSource uuids;
    AppDatabase db(folder, clock, uuids);
    expectOpenFails(db, db.filePath(), "UNIQUE");

    RawConnection other(db.filePath());
    EXPECT_EQ(queryInt(other.get(), "PRAGMA user_version"), 0);
    // Rows can only be seeded into tables that exist, so an empty file shows that the tables are
    // undone together with the failed seed.
    EXPECT_TRUE(tableNames(other.get()).isEmpty());
}

TEST(AppDatabaseClose, EndsTheStore)
{
    StoreFixture f;
    f.db->ready();
    QSignalSpy changed(f.db.get(), &AppDatabase::changed);
    QSignalSpy closed(f.db.get(), &AppDatabase::closed);
    f.db->notify();
    f.db->close();
    // Gives a queued change the chance to arrive; without it a count of 0 would prove nothing.
    drainEvents();
    EXPECT_EQ(changed.count(), 0); // a change announced before the close is not delivered
    EXPECT_EQ(closed.count(), 1);
    // A closed store does not open again: ready() throws although the file is intact.
    EXPECT_THROW(f.db->ready(), DatabaseError);
    f.db->close();
    // A second close is allowed and announces nothing.
    EXPECT_EQ(closed.count(), 1);
}

TEST(AppDatabaseTime, UtcNowIsoUsesTheClock)
{
    StoreFixture f;
    EXPECT_EQ(f.db->utcNowIso(), "2025-01-01T12:00:00.000Z");
    // 1,735,732,800 seconds after the epoch is 2025-01-01 12:00 UTC, and the added 123,456
    // microseconds become .123456. The fraction has six digits here but three for the whole second
    // above, so these texts differ in length.
    f.clock.setMicros(1'735'732'800'000'000 + 123'456);
    EXPECT_EQ(f.db->utcNowIso(), "2025-01-01T12:00:00.123456Z");
}

} // namespace
} // namespace rurevuru::test
