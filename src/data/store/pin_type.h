#pragma once

#include <QString>

namespace rurevuru {

// A pin's entity type as stored: trimmed and lower-cased, with older type names mapped to
// the current ones.
QString normalizePinType(const QString& type);

} // namespace rurevuru
