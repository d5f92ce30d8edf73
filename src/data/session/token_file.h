#pragma once

#include <QString>

namespace rurevuru {

// The session token in a file that only its owner may read or write (0600): where the
// system has no credential storage, this keeps a session across restarts.
namespace token_file {

// The token the file holds, trimmed; "" when there is no file or it cannot be read.
QString read(const QString& path);
// Replaces the file whole (written beside it, then renamed over it), readable by its
// owner alone from the moment it exists. False when it could not be written.
bool write(const QString& path, const QString& token);
// Removes the file; true when none is left.
bool remove(const QString& path);

} // namespace token_file

} // namespace rurevuru
