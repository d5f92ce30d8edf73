/*
 * Builds database files as older versions of the program left them, opens them through the store
 * and checks that the upgrade ends at the current schema with the old rows intact. A fixture is
 * the first schema plus the later steps up to the wanted version, written over a raw connection
 * before the store first opens the file. The expected schema is not spelled out: it is read from a
 * freshly created store. Separate cases cover a file that already has a column, one from a newer
 * program and an upgrade that fails.
 */
#include "data/store/app_database.h"
#include "data/store/app_database_test_support.h"

#include <QDir>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace rurevuru::test {
namespace {

// The first released schema: the tables of a new file without local users, the outbox,
// the social tables and the columns added since.
constexpr std::string_view version1 = R"sql(
CREATE TABLE characters (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT UNIQUE NOT NULL,
  name TEXT NOT NULL, is_npc INTEGER NOT NULL DEFAULT 0, is_favorite INTEGER NOT NULL DEFAULT 0,
  is_archived INTEGER NOT NULL DEFAULT 0, sheet_json TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE entity_pins (id INTEGER PRIMARY KEY AUTOINCREMENT, entity_type TEXT NOT NULL,
  entity_id TEXT NOT NULL, sort_order INTEGER NOT NULL);
CREATE TABLE campaigns (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT UNIQUE NOT NULL,
  name TEXT NOT NULL, notes TEXT NOT NULL DEFAULT '', data_json TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE campaign_members (id INTEGER PRIMARY KEY AUTOINCREMENT, campaign_uuid TEXT NOT NULL,
  character_uuid TEXT, display_name TEXT NOT NULL, role TEXT NOT NULL DEFAULT 'player');
CREATE TABLE npcs (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT UNIQUE NOT NULL,
  name TEXT NOT NULL, is_lite INTEGER NOT NULL DEFAULT 1, character_uuid TEXT,
  data_json TEXT NOT NULL DEFAULT '{}', created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE calendar_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT UNIQUE NOT NULL,
  title TEXT NOT NULL, starts_at TEXT NOT NULL, campaign_uuid TEXT, notes TEXT NOT NULL DEFAULT '',
  gm_notes TEXT NOT NULL DEFAULT '', links_json TEXT NOT NULL DEFAULT '[]');
CREATE TABLE catalog_entries (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT UNIQUE NOT NULL,
  kind TEXT NOT NULL, name TEXT NOT NULL, source TEXT NOT NULL DEFAULT 'SRD',
  data_json TEXT NOT NULL DEFAULT '{}', is_homebrew INTEGER NOT NULL DEFAULT 0);
CREATE TABLE catalog_favorites (id INTEGER PRIMARY KEY AUTOINCREMENT, catalog_uuid TEXT NOT NULL);
CREATE TABLE encounters (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT UNIQUE NOT NULL,
  name TEXT NOT NULL, campaign_uuid TEXT, is_active INTEGER NOT NULL DEFAULT 0,
  round INTEGER NOT NULL DEFAULT 1, turn_index INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE combatants (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT UNIQUE NOT NULL,
  encounter_uuid TEXT NOT NULL, name TEXT NOT NULL, source_type TEXT NOT NULL, source_uuid TEXT,
  initiative INTEGER NOT NULL DEFAULT 0, hp INTEGER NOT NULL DEFAULT 0,
  max_hp INTEGER NOT NULL DEFAULT 0, conditions TEXT NOT NULL DEFAULT '[]',
  death_saves_success INTEGER NOT NULL DEFAULT 0, death_saves_fail INTEGER NOT NULL DEFAULT 0,
  is_hidden INTEGER NOT NULL DEFAULT 0, sort_order INTEGER NOT NULL);
CREATE TABLE combat_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, encounter_uuid TEXT NOT NULL,
  at TEXT NOT NULL, message TEXT NOT NULL);
CREATE TABLE app_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
)sql";

// What each later version added, as that version's program wrote it.
const std::vector<std::string_view> laterVersions = {
    // 2
    "CREATE TABLE local_users (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT UNIQUE NOT NULL, "
    "email TEXT UNIQUE NOT NULL, username TEXT UNIQUE NOT NULL, password_hash TEXT NOT NULL, "
    "created_at TEXT NOT NULL)",
    // 3
    "CREATE TABLE sync_outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, entity_type TEXT NOT NULL, "
    "entity_uuid TEXT NOT NULL, op TEXT NOT NULL DEFAULT 'upsert', queued_at TEXT NOT NULL, "
    "UNIQUE(entity_type, entity_uuid))",
    // 4
    "CREATE TABLE contacts (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT UNIQUE NOT NULL, "
    "username TEXT NOT NULL, is_favorite INTEGER NOT NULL DEFAULT 0, is_saved INTEGER NOT NULL DEFAULT 0, "
    "data_json TEXT NOT NULL DEFAULT '{}');"
    "CREATE TABLE shared_items (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, "
    "uuid TEXT NOT NULL, name TEXT NOT NULL, meta_json TEXT NOT NULL DEFAULT '{}', updated_at TEXT NOT NULL);"
    "CREATE TABLE notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, remote_id INTEGER UNIQUE NOT NULL, "
    "type TEXT NOT NULL DEFAULT '', title TEXT NOT NULL DEFAULT '', body TEXT NOT NULL DEFAULT '', "
    "link_url TEXT NOT NULL DEFAULT '', is_read INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL)",
    // 5
    "ALTER TABLE calendar_sessions ADD COLUMN summary TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE calendar_sessions ADD COLUMN recap TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE calendar_sessions ADD COLUMN location TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE calendar_sessions ADD COLUMN link_count INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE calendar_sessions ADD COLUMN stars_wishes_prompted INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE calendar_sessions ADD COLUMN stars_wishes_count INTEGER NOT NULL DEFAULT 0",
    // 6
    "ALTER TABLE combatants ADD COLUMN ac INTEGER NOT NULL DEFAULT 10",
    // 7
    "ALTER TABLE calendar_sessions ADD COLUMN ends_at TEXT",
    // 8
    "ALTER TABLE npcs ADD COLUMN is_archived INTEGER NOT NULL DEFAULT 0",
};

// A file as the program of `version` left it, holding a few rows of its own.
void buildFixture(const QString& path, int version)
{
    // SQLite creates a missing file but not its folder. A failed ASSERT here leaves only this
    // function; the calling test goes on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    RawConnection fixture(path);
    fixture.exec(version1);
    // Index 0 holds the step to version 2, hence v - 2. Version 1 runs no step, and version 8 runs
    // all seven, ending at index 6.
    for (int v = 2; v <= version; ++v)
        fixture.exec(laterVersions[v - 2]);
    // Only columns of the first schema are named, so the same inserts work for each version built
    // here; columns added later take their defaults.
    fixture.exec(
        "INSERT INTO characters (uuid, name, created_at, updated_at) "
        "VALUES ('c-1', 'Old Hero', '2020-01-01T00:00:00.000Z', '2020-01-01T00:00:00.000Z');"
        "INSERT INTO npcs (uuid, name, created_at, updated_at) VALUES ('n-1', 'Innkeeper', 'a', 'b');"
        "INSERT INTO calendar_sessions (uuid, title, starts_at) VALUES ('s-1', 'Session 1', 'x');"
        "INSERT INTO combatants (uuid, encounter_uuid, name, source_type, sort_order) "
        "VALUES ('k-1', 'e-1', 'Goblin', 'monster', 0);"
        "INSERT INTO catalog_entries (uuid, kind, name, is_homebrew) "
        "VALUES ('h-1', 'item', 'Old Brew', 1)");
    fixture.exec("PRAGMA user_version = " + std::to_string(version));
}

// ALTER TABLE appends a column at the end, while a new file may declare it elsewhere. Sorting
// makes the comparison ignore column order.
QStringList sortedSchema(sqlite3* db, const QString& table)
{
    QStringList lines = tableSchema(db, table);
    lines.sort();
    return lines;
}

// The parameter is the version the old file starts from.
class SchemaUpgrade : public ::testing::TestWithParam<int>
{
};

TEST_P(SchemaUpgrade, ReachesTheCurrentSchemaAndKeepsTheRows)
{
    // A new store serves as the reference, so a schema change needs no second copy here.
    StoreFixture fresh;
    sqlite3* reference = fresh.db->ready();

    StoreFixture old;
    // The file must be in place before ready(), which opens it and runs the upgrade.
    buildFixture(old.filePath(), GetParam());
    sqlite3* db = old.db->ready();

    // 9 is the current version. It has no fixture step, since no old file starts from it; the last
    // step is therefore run only by the upgrade itself.
    EXPECT_EQ(queryInt(db, "PRAGMA user_version"), 9);
    // ASSERT stops here on a mismatch, because the loop below looks up each reference table in the
    // upgraded file.
    ASSERT_EQ(tableNames(db), tableNames(reference));
    for (const QString& table : tableNames(reference))
        EXPECT_EQ(sortedSchema(db, table), sortedSchema(reference, table)) << table.toStdString();

    // Existing rows stay, the added columns read their defaults, and no seed rows appear.
    EXPECT_EQ(queryText(db, "SELECT name FROM characters WHERE uuid = 'c-1'"), "Old Hero");
    // For files before version 8 the upgrade adds this column, for version 8 the fixture does; the
    // old row must read 0 both ways. The ac of 10 below works alike, from version 6.
    EXPECT_EQ(queryInt(db, "SELECT is_archived FROM npcs WHERE uuid = 'n-1'"), 0);
    EXPECT_EQ(queryInt(db, "SELECT ac FROM combatants WHERE uuid = 'k-1'"), 10);
    // Both columns default to empty text, which leaves the bar alone. A NULL in either would make
    // the whole expression NULL.
    EXPECT_EQ(queryText(db, "SELECT summary || '|' || location FROM calendar_sessions"), "|");
    // ends_at is the added column without a default, so old rows hold NULL, which ifnull turns
    // into a readable word.
    EXPECT_EQ(queryText(db, "SELECT ifnull(ends_at, 'none') FROM calendar_sessions"), "none");
    // A new file is seeded with catalog entries and an upgraded one is not, so the fixture's own
    // entry must be the only name in the list.
    EXPECT_EQ(queryText(db, "SELECT group_concat(name) FROM catalog_entries"), "Old Brew");
}

// Range leaves out its end, so this runs versions 1 to 8. A new schema version needs the end
// raised, a step added to laterVersions and the expected 9 changed in the tests.
INSTANTIATE_TEST_SUITE_P(FromEveryOlderVersion, SchemaUpgrade, ::testing::Range(1, 9));

TEST(SchemaUpgradeCases, AColumnAlreadyAddedDoesNotStopTheUpgrade)
{
    StoreFixture f;
    // Version 4 is the last one before the calendar columns, so the step to 5 meets a summary
    // column that already exists. A bare ALTER TABLE would fail there with a duplicate column.
    buildFixture(f.filePath(), 4);
    {
        // The block closes the raw connection before the store opens the same file.
        RawConnection fixture(f.filePath());
        fixture.exec("ALTER TABLE calendar_sessions ADD COLUMN summary TEXT NOT NULL DEFAULT ''");
        // The value shows that the existing column is left alone, not dropped and added again.
        fixture.exec("UPDATE calendar_sessions SET summary = 'kept'");
    }
    sqlite3* db = f.db->ready();
    EXPECT_EQ(queryInt(db, "PRAGMA user_version"), 9);
    EXPECT_EQ(queryText(db, "SELECT summary FROM calendar_sessions"), "kept");
    // The remaining columns of step 5 must still be added after the one skipped, and ends_at shows
    // that step 7 ran too.
    for (const char* column :
         {"recap", "location", "link_count", "stars_wishes_prompted", "stars_wishes_count", "ends_at"}) {
        Statement has(db, "SELECT COUNT(*) FROM pragma_table_info('calendar_sessions') WHERE name = ?");
        has.bindAll(column);
        ASSERT_TRUE(has.step());
        EXPECT_EQ(has.column(0).toInt(), 1) << column;
    }
    // These two come from steps 6 and 8, so the upgrade went on to its end.
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM pragma_table_info('combatants') WHERE name = 'ac'"), 1);
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM pragma_table_info('npcs') WHERE name = 'is_archived'"), 1);
}

TEST(SchemaUpgradeCases, ANewerFileOpensAsItIs)
{
    StoreFixture f;
    ASSERT_TRUE(QDir().mkpath(f.folderPath()));
    {
        RawConnection fixture(f.filePath());
        fixture.exec("CREATE TABLE characters (id INTEGER PRIMARY KEY, name TEXT, future_column TEXT)");
        fixture.exec("INSERT INTO characters (name) VALUES ('From the future')");
        // One more than the current 9, so there is no step to run.
        fixture.exec("PRAGMA user_version = 10");
    }
    sqlite3* db = f.db->ready();
    // Opening writes the program's own number into the file. The tables are untouched: none of the
    // missing ones is created, and the row is still readable.
    EXPECT_EQ(queryInt(db, "PRAGMA user_version"), 9);
    EXPECT_EQ(tableNames(db), QStringList{"characters"});
    EXPECT_EQ(queryText(db, "SELECT name FROM characters"), "From the future");
}

TEST(SchemaUpgradeCases, AFailedUpgradeKeepsTheVersion)
{
    StoreFixture f;
    buildFixture(f.filePath(), 1);
    {
        // A table the version-2 step must create is already there: that step fails.
        RawConnection fixture(f.filePath());
        fixture.exec("CREATE TABLE local_users (id INTEGER PRIMARY KEY)");
    }
    // Unlike a column that is already there, a table that is already there is an error, and
    // ready() passes it on.
    EXPECT_THROW(f.db->ready(), DatabaseError);
    // The file is read through a raw connection, because the store has just failed to open it. It
    // must still say version 1, and the table of step 3 must be absent.
    RawConnection after(f.filePath());
    EXPECT_EQ(queryInt(after.get(), "PRAGMA user_version"), 1);
    EXPECT_FALSE(tableNames(after.get()).contains("sync_outbox"));
}

} // namespace
} // namespace rurevuru::test
