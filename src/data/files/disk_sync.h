#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <optional>

namespace rurevuru {

// Writing a file is not keeping it: until the system has put the bytes (and the folder's
// entry for the file) on the disk, a power loss can leave an empty or missing file behind
// a step that already relied on it. These calls wait until the disk has them.
namespace disk_sync {

// Flushes the file's buffers and puts its bytes on the disk.
bool syncFile(QFileDevice& file);

// Puts the folder's entries on the disk (a file made, renamed or removed in it). A system
// that cannot sync a folder (it commits them with the file) reports success.
bool syncFolder(const QString& folder);

// Writes `bytes` as the file's whole content: into a file beside it, synced, then renamed
// over it, and the folder synced. After a crash at any moment the file is whole, old or new.
// `permissions` are set before the first byte is written (none: a new file's default, an
// existing file's own). False, with the reason in `error`, when it was not written; the
// old file then stays as it was.
bool replaceFile(const QString& path, const QByteArray& bytes,
                 std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                 QString* error = nullptr);

// What renameNew did.
enum class Moved { done, taken, failed };

// Gives the file `from` the name `to` in one step, only when no file has that name yet (an
// existing file is never replaced, even by a writer racing this one): `taken` when one has
// it, and `from` then stays as it was. Both names are in one folder. The folder is not
// synced here.
Moved renameNew(const QString& from, const QString& to);

// Gives the file `from` the first of nameFor(1), nameFor(2) ... nameFor(names) that no file
// has, as renameNew does, and syncs the folders of both names. The name it took, or nothing
// when it could not be moved (gone, stuck, or every name taken); `from` then stays.
std::optional<QString> renameToFreeName(const QString& from, const std::function<QString(int)>& nameFor,
                                        int names = 100);

} // namespace disk_sync
} // namespace rurevuru
