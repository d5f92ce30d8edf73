#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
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

// The file written, or nothing when the outbox held nothing. Throws when the file could
// not be written. A backup that could not be signed (no install key) is still written, and
// the log says so.
std::optional<QString> writeIfUnsent(AppDatabase& db, DevLog& log);

// The folder the backups are written into ("backups" beside the store's file).
QString folderOf(const AppDatabase& db);

// Reads a file's bytes, or says why it could not (the reason in `error`). The program's
// own reads the disk; tests fail it. Called on a worker thread.
using FileReader = std::function<std::optional<QByteArray>(const QString& path, QString& error)>;
std::optional<QByteArray> readFromDisk(const QString& path, QString& error);

// What reading a backup file found: a backup (with what it names), a file read whole that
// is no backup (empty, cut short, something else), or nothing known because it could not
// be read this time (then it is tried again later, never given up on).
struct FileRead
{
    enum class State { backup, notBackup, unread };
    State state = State::unread;
    QString account;    // the account it was taken for
    QString dataId;     // the store contents it was taken from (rows_changed_here::dataId)
    QString capturedAt; // when
    QString problem;    // why it is no backup, or why it could not be read
};
// Reads the whole file; needs no database.
FileRead readFile(const QString& path, const FileReader& reader);

// Moves a file that was read whole and is no backup into the "unreadable" folder beside it,
// under a name no other file there has; the new path, or nothing when it could not be moved
// (then it stays where it is).
std::optional<QString> moveUnreadable(const QString& path);

} // namespace unsent_changes_backup
} // namespace rurevuru
