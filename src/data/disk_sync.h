#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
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

} // namespace disk_sync
} // namespace rurevuru
