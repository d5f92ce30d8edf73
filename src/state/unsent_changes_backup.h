#pragma once

#include <QString>
#include <optional>

namespace rurevuru {

class AppDatabase;
class DevLog;

// When the server ends a session, the account's local data is cleared, the outbox with
// it. Changes made offline that were never pushed would then be gone: before the clear,
// the account's characters, campaigns, members, NPCs and calendar sessions are written as
// a JSON bundle into the data folder's "backups" folder (owner-only), with every waiting
// outbox row and the rows it names beside them (unsent_changes.h). The sign-in page names
// the file; importing it into the same account brings the changes back and queues them.
namespace unsent_changes_backup {

// The folder the backups are written into.
QString folderOf(const AppDatabase& db);

// The file written, or nothing when the outbox held nothing. Throws when the file could
// not be written. A backup that could not be signed (no install key) is still written, and
// the log says so.
std::optional<QString> writeIfUnsent(AppDatabase& db, DevLog& log);

// True when the file can be read whole as a backup of unsent changes; an empty file, one
// that cannot be opened, and one cut short are not (never offered). Reads the whole file.
bool usable(const QString& path);
// Removes the backups that can never be brought back (empty, or that cannot be opened) and
// what a write into the folder left behind when the program stopped during it.
void removeUnusable(AppDatabase& db);

} // namespace unsent_changes_backup
} // namespace rurevuru
