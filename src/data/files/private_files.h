#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace rurevuru {

// Files and folders that hold a user's data are for that user alone: folders are made
// owner-only (0700) and files owner read-write (0600), from the moment they exist. Where
// the system has no such permissions, the calls do what it allows.
namespace private_files {

// Creates the folder (and its parents) when missing and restricts it to its owner, also
// when it already existed with wider permissions. False when it could not be made.
bool ensureFolder(const QString& path);

// Restricts an existing file to its owner; true when there is no such file.
bool restrictFile(const QString& path);

// Writes a new file in the folder, named `stem` + `extension`, or `stem-2` + `extension`,
// `stem-3` ... when that name is taken: an existing file is never replaced, even by a
// writer racing this one. The bytes are written and synced beside it first and the file
// then takes its name in one step, so that it is never seen half-written, also after a
// crash. Returns the path, or nothing when the file could not be written. The file and its
// folder entry are on the disk when the path is returned.
std::optional<QString> writeNew(const QString& folder, const QString& stem, const QString& extension,
                                const QByteArray& bytes);

// What writeNewAt did.
enum class Written { written, taken, failed };

// As writeNew, under exactly this name: `taken` when a file already has it (left as it is).
Written writeNewAt(const QString& path, const QByteArray& bytes);

// Removes the files that a write beside its target left in the folder when the program
// stopped during it, once they are older than any write still running could be.
void removeStalePartials(const QString& folder);

// Replaces the file's content whole, owner-only, as disk_sync::replaceFile does: after a
// crash the file is the old one or the new one, never a part.
bool replace(const QString& path, const QByteArray& bytes);

} // namespace private_files
} // namespace rurevuru
