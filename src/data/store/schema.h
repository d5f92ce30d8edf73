#pragma once

struct sqlite3;

namespace rurevuru::schema {

// The version this program writes into SQLite's user_version.
inline constexpr int currentVersion = 8;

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

// Column additions of later versions. Each addition runs on its own and a failing one
// (usually because the column is already there) is skipped.
void upgradeCalendarSessionsMeta(sqlite3* db);
void upgradeCombatantAc(sqlite3* db);
void upgradeCalendarSessionEndsAt(sqlite3* db);
void upgradeNpcArchived(sqlite3* db);

// Runs every step a file at `fromVersion` (1 to 8) still lacks, oldest first.
void upgrade(sqlite3* db, int fromVersion);

} // namespace rurevuru::schema
