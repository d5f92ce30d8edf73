#pragma once

struct sqlite3;

namespace rurevuru::schema {

// The version this program writes into SQLite's user_version.
inline constexpr int currentVersion = 9;

// Reads and writes SQLite's user_version header value.
int readVersion(sqlite3* db);
void writeCurrentVersion(sqlite3* db);

// The tables of a new file, in creation order. Fails when one of them already exists,
// except the social tables, which are created only when missing.
void create(sqlite3* db);
void createLocalUsers(sqlite3* db);
void createSyncOutbox(sqlite3* db);
void createSocialTables(sqlite3* db);
// The local record of when a session or combatant was last written here. Made when missing
// at every open: a local table of its own needs no new version of the file's schema.
void createRowsChangedHere(sqlite3* db);

// What the last apply of a pull left each of the account's lists as, so that a pull bringing
// nothing new can pass a list over even after a restart. Each row is forgotten by a trigger
// in the same statement as any write to its list's tables. Made when missing at every open;
// when any of its triggers was missing, everything kept is forgotten.
void createPullMemory(sqlite3* db);
// Forgets everything kept (an import, the account's data cleared, an upgrade), except which
// seats were the server's: no write here makes a server's seat this device's own.
void forgetPullMemory(sqlite3* db);

// The tables each kept list stands for, by the list's number.
struct PullMemoryTable
{
    const char* table;
    int list;
};
inline constexpr PullMemoryTable pullMemoryTables[] = {
    {"characters", 0},  {"campaigns", 1},        {"encounters", 2},   {"combatants", 2},
    {"combat_logs", 2}, {"campaign_members", 3}, {"npcs", 4},         {"calendar_sessions", 5},
    {"entity_pins", 6}, {"contacts", 7},         {"shared_items", 8}, {"notifications", 9},
};
// The row of pull_memory that holds the seats the server listed, as the last apply left them;
// no trigger forgets it.
inline constexpr int pulledSeatsRow = 100;

// Column additions of later versions. Each addition runs on its own and a failing one
// (usually because the column is already there) is skipped.
void upgradeCalendarSessionsMeta(sqlite3* db);
void upgradeCombatantAc(sqlite3* db);
void upgradeCalendarSessionEndsAt(sqlite3* db);
void upgradeNpcArchived(sqlite3* db);

// Runs every step a file at `fromVersion` (1 to 9) still lacks, oldest first.
void upgrade(sqlite3* db, int fromVersion);

} // namespace rurevuru::schema
