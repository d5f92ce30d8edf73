#pragma once

#include <QFuture>
#include <QString>

#include <optional>

namespace rurevuru {

// What a picked file keeps when the program copies it under a name of its own.
namespace pickedFiles {

// The extension of the path's file name as written: the last dot part with its dot and
// case ("a.JPG" gives ".JPG"); empty when the name has no dot.
QString extensionAsWritten(const QString& path);

// Copies source to target on a worker, making folder (target's folder) with any missing
// parents first. The target when done; nothing when the folder or the copy failed.
QFuture<std::optional<QString>> copyOnWorker(const QString& source, const QString& folder,
                                             const QString& target);

} // namespace pickedFiles
} // namespace rurevuru
