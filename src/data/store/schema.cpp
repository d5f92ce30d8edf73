#include "data/store/schema.h"

#include "data/store/sqlite_statement.h"

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

namespace rurevuru::schema {
namespace {

// clang-format off
constexpr std::string_view createCharacters = R"sql(
CREATE TABLE characters (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid        TEXT UNIQUE NOT NULL,
  name        TEXT NOT NULL,
  is_npc      INTEGER NOT NULL DEFAULT 0,
  is_favorite INTEGER NOT NULL DEFAULT 0,
  is_archived INTEGER NOT NULL DEFAULT 0,
  sheet_json  TEXT NOT NULL DEFAULT '{}',
  created_at  TEXT NOT NULL,
  updated_at  TEXT NOT NULL
))sql";

// Nothing here stops the same entity_type and entity_id from being stored twice, so keeping a pin
// single is up to the code that inserts it. sort_order has no default and must be given.
constexpr std::string_view createEntityPins = R"sql(
CREATE TABLE entity_pins (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  entity_type TEXT NOT NULL,
  entity_id   TEXT NOT NULL,
  sort_order  INTEGER NOT NULL
))sql";

// Members, encounters and sessions name a campaign by its uuid, not by id. With no foreign key,
// deleting a campaign row leaves theirs in place unless the caller removes them.
constexpr std::string_view createCampaigns = R"sql(
CREATE TABLE campaigns (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid       TEXT UNIQUE NOT NULL,
  name       TEXT NOT NULL,
  notes      TEXT NOT NULL DEFAULT '',
  data_json  TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
))sql";

// character_uuid may be NULL, so a member can exist without a character; display_name is required
// for that reason as much as any.
constexpr std::string_view createCampaignMembers = R"sql(
CREATE TABLE campaign_members (
  id             INTEGER PRIMARY KEY AUTOINCREMENT,
  campaign_uuid  TEXT NOT NULL,
  character_uuid TEXT,
  display_name   TEXT NOT NULL,
  role           TEXT NOT NULL DEFAULT 'player'
))sql";

// is_archived is also added by upgradeNpcArchived; both texts need the same type and default, or
// new and upgraded files would behave differently.
constexpr std::string_view createNpcs = R"sql(
CREATE TABLE npcs (
  id             INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid           TEXT UNIQUE NOT NULL,
  name           TEXT NOT NULL,
  is_lite        INTEGER NOT NULL DEFAULT 1,
  is_archived    INTEGER NOT NULL DEFAULT 0,
  character_uuid TEXT,
  data_json      TEXT NOT NULL DEFAULT '{}',
  created_at     TEXT NOT NULL,
  updated_at     TEXT NOT NULL
))sql";

// An upgraded file has the later columns at the end of the table, because ALTER TABLE appends
// them, while a new file has them in this order. Queries should name their columns and not count
// on positions.
constexpr std::string_view createCalendarSessions = R"sql(
CREATE TABLE calendar_sessions (
  id                    INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid                  TEXT UNIQUE NOT NULL,
  title                 TEXT NOT NULL,
  starts_at             TEXT NOT NULL,
  ends_at               TEXT,
  campaign_uuid         TEXT,
  notes                 TEXT NOT NULL DEFAULT '',
  gm_notes              TEXT NOT NULL DEFAULT '',
  summary               TEXT NOT NULL DEFAULT '',
  recap                 TEXT NOT NULL DEFAULT '',
  location              TEXT NOT NULL DEFAULT '',
  links_json            TEXT NOT NULL DEFAULT '[]',
  link_count            INTEGER NOT NULL DEFAULT 0,
  stars_wishes_prompted INTEGER NOT NULL DEFAULT 0,
  stars_wishes_count    INTEGER NOT NULL DEFAULT 0
))sql";

// seedCatalogs fills this table with the built-in rows. Only uuid is unique, so the same name may
// occur under several kinds or sources.
constexpr std::string_view createCatalogEntries = R"sql(
CREATE TABLE catalog_entries (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid        TEXT UNIQUE NOT NULL,
  kind        TEXT NOT NULL,
  name        TEXT NOT NULL,
  source      TEXT NOT NULL DEFAULT 'SRD',
  data_json   TEXT NOT NULL DEFAULT '{}',
  is_homebrew INTEGER NOT NULL DEFAULT 0
))sql";

constexpr std::string_view createCatalogFavorites = R"sql(
CREATE TABLE catalog_favorites (
  id           INTEGER PRIMARY KEY AUTOINCREMENT,
  catalog_uuid TEXT NOT NULL
))sql";

// A new encounter starts at round 1 but at turn_index 0: the rounds count from one, the turns from
// zero.
constexpr std::string_view createEncounters = R"sql(
CREATE TABLE encounters (
  id            INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid          TEXT UNIQUE NOT NULL,
  name          TEXT NOT NULL,
  campaign_uuid TEXT,
  is_active     INTEGER NOT NULL DEFAULT 0,
  round         INTEGER NOT NULL DEFAULT 1,
  turn_index    INTEGER NOT NULL DEFAULT 0,
  created_at    TEXT NOT NULL,
  updated_at    TEXT NOT NULL
))sql";

// The default of ac, 10, is repeated in upgradeCombatantAc and must stay equal to it. source_uuid
// may be NULL, but source_type and sort_order must be given on insert.
constexpr std::string_view createCombatants = R"sql(
CREATE TABLE combatants (
  id                  INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid                TEXT UNIQUE NOT NULL,
  encounter_uuid      TEXT NOT NULL,
  name                TEXT NOT NULL,
  source_type         TEXT NOT NULL,
  source_uuid         TEXT,
  initiative          INTEGER NOT NULL DEFAULT 0,
  ac                  INTEGER NOT NULL DEFAULT 10,
  hp                  INTEGER NOT NULL DEFAULT 0,
  max_hp              INTEGER NOT NULL DEFAULT 0,
  conditions          TEXT NOT NULL DEFAULT '[]',
  death_saves_success INTEGER NOT NULL DEFAULT 0,
  death_saves_fail    INTEGER NOT NULL DEFAULT 0,
  is_hidden           INTEGER NOT NULL DEFAULT 0,
  sort_order          INTEGER NOT NULL
))sql";

constexpr std::string_view createCombatLogs = R"sql(
CREATE TABLE combat_logs (
  id             INTEGER PRIMARY KEY AUTOINCREMENT,
  encounter_uuid TEXT NOT NULL,
  at             TEXT NOT NULL,
  message        TEXT NOT NULL
))sql";

constexpr std::string_view createAppSettings = R"sql(
CREATE TABLE app_settings (
  key   TEXT PRIMARY KEY,
  value TEXT NOT NULL
))sql";

// Three separate unique keys: an insert fails when the uuid, the email or the username is taken.
// SQLite compares text by case unless told otherwise, so "Ann" and "ann" count as two usernames
// here.
constexpr std::string_view createLocalUsersTable = R"sql(
CREATE TABLE local_users (
  id            INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid          TEXT UNIQUE NOT NULL,
  email         TEXT UNIQUE NOT NULL,
  username      TEXT UNIQUE NOT NULL,
  password_hash TEXT NOT NULL,
  created_at    TEXT NOT NULL
))sql";

// The unique pair allows one waiting entry per entity, so queueing a second change of the same row
// has to replace or update the first; a plain INSERT would fail.
constexpr std::string_view createSyncOutboxTable = R"sql(
CREATE TABLE sync_outbox (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  entity_type TEXT NOT NULL,
  entity_uuid TEXT NOT NULL,
  op          TEXT NOT NULL DEFAULT 'upsert',
  queued_at   TEXT NOT NULL,
  UNIQUE(entity_type, entity_uuid)
))sql";

constexpr std::string_view createContacts = R"sql(
CREATE TABLE IF NOT EXISTS contacts (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  uuid        TEXT UNIQUE NOT NULL,
  username    TEXT NOT NULL,
  is_favorite INTEGER NOT NULL DEFAULT 0,
  is_saved    INTEGER NOT NULL DEFAULT 0,
  data_json   TEXT NOT NULL DEFAULT '{}'
))sql";

// uuid is not unique here, unlike in most of the other tables, so an insert never replaces an
// older row of the same item by itself.
constexpr std::string_view createSharedItems = R"sql(
CREATE TABLE IF NOT EXISTS shared_items (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  kind       TEXT NOT NULL,
  uuid       TEXT NOT NULL,
  name       TEXT NOT NULL,
  meta_json  TEXT NOT NULL DEFAULT '{}',
  updated_at TEXT NOT NULL
))sql";

// remote_id is the unique key to match an incoming notification by; id is only this file's own
// numbering.
constexpr std::string_view createNotifications = R"sql(
CREATE TABLE IF NOT EXISTS notifications (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  remote_id  INTEGER UNIQUE NOT NULL,
  type       TEXT NOT NULL DEFAULT '',
  title      TEXT NOT NULL DEFAULT '',
  body       TEXT NOT NULL DEFAULT '',
  link_url   TEXT NOT NULL DEFAULT '',
  is_read    INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
))sql";

// When a row without a time of change of its own (a calendar session, a combatant) was last
// written on this device, and when a row was deleted here, by the account signed in then:
// bringing back a backup of unsent changes keeps what was changed or deleted here after it.
// Local only; never sent, never pulled.
constexpr std::string_view createRowsChangedHereTable = R"sql(
CREATE TABLE IF NOT EXISTS rows_changed_here (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  kind       TEXT NOT NULL,
  uuid       TEXT NOT NULL,
  changed_at TEXT NOT NULL,
  account    TEXT NOT NULL DEFAULT '',
  UNIQUE(kind, uuid)
))sql";

// What the last apply of a pull left a list as (pull_memory.cpp): the fingerprint of the
// server's list, the fingerprints of its rows, and what the apply depended on besides.
constexpr std::string_view createPullMemoryTable = R"sql(
CREATE TABLE IF NOT EXISTS pull_memory (
  list       INTEGER PRIMARY KEY,
  pulled     BLOB NOT NULL,
  rows       BLOB,
  rows_check INTEGER NOT NULL DEFAULT 0,
  zone       TEXT NOT NULL,
  account    TEXT NOT NULL,
  version    INTEGER NOT NULL
))sql";
// clang-format on

void runAll(sqlite3* db, std::initializer_list<std::string_view> statements)
{
    // Statements run in the order given, and an error in one leaves the rest unrun.
    for (std::string_view sql : statements)
        execSql(db, sql);
}

bool hasObject(sqlite3* db, const char* type, const std::string& name)
{
    // The type is part of the test because sqlite_master lists tables, indexes, views and triggers
    // together.
    Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?");
    exists.bindAll(QString::fromLatin1(type), QString::fromStdString(name));
    return exists.step();
}

// A column addition that fails (typically because an earlier run already added the
// column) must not stop the upgrade.
void addColumnIfMissing(sqlite3* db, std::string_view sql)
{
    try {
        // SQLite has no IF NOT EXISTS for ADD COLUMN, so adding a column twice ends in an error
        // instead of doing nothing.
        execSql(db, sql);
    } catch (const DatabaseError&) {
    }
}

} // namespace

int readVersion(sqlite3* db)
{
    // SQLite reports 0 for a file whose version was never set. Callers must tell 0 apart before
    // calling upgrade: its steps add to tables that only create makes.
    Statement statement(db, "PRAGMA user_version");
    if (!statement.step())
        return 0;
    const SqlValue value = statement.column(0);
    return value.isInt() ? int(value.toInt()) : 0;
}

void writeCurrentVersion(sqlite3* db)
{
    static_assert(currentVersion == 9, "keep the pragma text in step with the version");
    execSql(db, "PRAGMA user_version = 9");
}

void create(sqlite3* db)
{
    // These are plain CREATE TABLE statements, so a file that already has one of the tables makes
    // create fail here.
    runAll(db, {createCharacters, createEntityPins, createCampaigns, createCampaignMembers, createNpcs,
                createCalendarSessions, createCatalogEntries, createCatalogFavorites, createEncounters,
                createCombatants, createCombatLogs, createAppSettings});
    createLocalUsers(db);
    createSyncOutbox(db);
    createSocialTables(db);
    createRowsChangedHere(db);
    // Has to come last: triggers are made only for tables that exist, and by now each table in
    // pullMemoryTables does.
    createPullMemory(db);
}

void createLocalUsers(sqlite3* db)
{
    execSql(db, createLocalUsersTable);
}

void createSyncOutbox(sqlite3* db)
{
    execSql(db, createSyncOutboxTable);
}

void createSocialTables(sqlite3* db)
{
    runAll(db, {createContacts, createSharedItems, createNotifications});
}

void createRowsChangedHere(sqlite3* db)
{
    execSql(db, createRowsChangedHereTable);
    // A table made before its notes had an account gets the column; its notes read as the
    // signed-in account's until the next clear names them so.
    Statement column(db, "SELECT 1 FROM pragma_table_info('rows_changed_here') WHERE name = 'account'");
    // Asking first, instead of swallowing the error as addColumnIfMissing does, lets a real
    // failure of the ALTER reach the caller.
    if (!column.step())
        execSql(db, "ALTER TABLE rows_changed_here ADD COLUMN account TEXT NOT NULL DEFAULT ''");
}

void createPullMemory(sqlite3* db)
{
    execSql(db, createPullMemoryTable);
    // Every open checks the triggers: one read of the file's tables and triggers, not one
    // query for each.
    std::set<std::string> tables;
    std::set<std::string> triggers;
    Statement objects(db, "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'trigger')");
    while (objects.step())
        (objects.column(0).textForm() == QLatin1String("table") ? tables : triggers)
            .insert(objects.column(1).textForm().toStdString());
    std::string missing;
    for (const char* operation : {"insert", "update", "delete"}) {
        // Several tables may share a list: a write to encounters, combatants or combat_logs
        // forgets row 2.
        for (const PullMemoryTable& each : pullMemoryTables) {
            // For combat_logs and "insert" the name is pull_memory_forget_combat_logs_insert. The
            // name is all that marks a trigger as present, so changing its form would add a second
            // set beside the old one, and changing only a trigger's body would not reach existing
            // files.
            const std::string name = std::string("pull_memory_forget_") + each.table + "_" + operation;
            // A table that is not there (a newer file's) is written by nobody; its trigger is
            // made at the first open after it is.
            if (triggers.contains(name) || !tables.contains(each.table))
                continue;
            // Also makes SQLite delete a whole table row by row, so that a wholesale clear
            // forgets as well.
            missing += "CREATE TRIGGER " + name + " AFTER " + operation + " ON " + each.table +
                       " BEGIN DELETE FROM pull_memory WHERE list = " + std::to_string(each.list) + "; END;";
        }
    }
    // The usual case on opening a file that is up to date: nothing is written and the kept rows
    // stay.
    if (missing.empty())
        return;
    // Writes may have gone by unseen while a trigger was missing.
    forgetPullMemory(db);
    // Run after the forgetting on purpose. Should that fail, the triggers are still missing and
    // the next open tries again; the other way round, stale rows could be taken as current.
    execSql(db, missing);
}

void forgetPullMemory(sqlite3* db)
{
    // Deleting from a table that does not exist is an error in SQLite, so a file without
    // pull_memory is passed over.
    if (hasObject(db, "table", "pull_memory"))
        Statement(db, "DELETE FROM pull_memory WHERE list <> ?").bindAll(std::int64_t(pulledSeatsRow)).run();
}

// SQLite accepts a NOT NULL column on a table with rows only with a default that is not NULL;
// sessions already stored then read as empty text or 0.
void upgradeCalendarSessionsMeta(sqlite3* db)
{
    // clang-format off
    for (std::string_view sql : {
             "ALTER TABLE calendar_sessions ADD COLUMN summary TEXT NOT NULL DEFAULT ''",
             "ALTER TABLE calendar_sessions ADD COLUMN recap TEXT NOT NULL DEFAULT ''",
             "ALTER TABLE calendar_sessions ADD COLUMN location TEXT NOT NULL DEFAULT ''",
             "ALTER TABLE calendar_sessions ADD COLUMN link_count INTEGER NOT NULL DEFAULT 0",
             "ALTER TABLE calendar_sessions ADD COLUMN stars_wishes_prompted INTEGER NOT NULL DEFAULT 0",
             "ALTER TABLE calendar_sessions ADD COLUMN stars_wishes_count INTEGER NOT NULL DEFAULT 0"})
        addColumnIfMissing(db, sql);
    // clang-format on
}

void upgradeCombatantAc(sqlite3* db)
{
    // Combatants stored before the column existed read as ac 10.
    addColumnIfMissing(db, "ALTER TABLE combatants ADD COLUMN ac INTEGER NOT NULL DEFAULT 10");
}

void upgradeCalendarSessionEndsAt(sqlite3* db)
{
    // Nullable and without a default, so older sessions read NULL, meaning no end is recorded.
    addColumnIfMissing(db, "ALTER TABLE calendar_sessions ADD COLUMN ends_at TEXT");
}

void upgradeNpcArchived(sqlite3* db)
{
    // NPCs already in the file read as not archived.
    addColumnIfMissing(db, "ALTER TABLE npcs ADD COLUMN is_archived INTEGER NOT NULL DEFAULT 0");
}

void upgrade(sqlite3* db, int fromVersion)
{
    struct Step
    {
        // The version that first includes the step's result; files below it need the step.
        int below;
        void (*run)(sqlite3*);
    };
    // clang-format off
    static constexpr Step steps[] = {
        {2, createLocalUsers},
        {3, createSyncOutbox},
        {4, createSocialTables},
        {5, upgradeCalendarSessionsMeta},
        {6, upgradeCombatantAc},
        {7, upgradeCalendarSessionEndsAt},
        {8, upgradeNpcArchived},
        {9, createPullMemory},
    };
    // clang-format on
    for (const Step& step : steps) {
        // A file at 6 skips the steps up to 6 and runs those for 7, 8 and 9; a file at 9 runs
        // none. The list must stay in ascending order, since createPullMemory needs the tables of
        // earlier steps to be there to give them triggers.
        if (fromVersion < step.below)
            step.run(db);
    }
}

} // namespace rurevuru::schema
