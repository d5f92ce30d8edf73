#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace rurevuru {

// The columns AppDatabase::updateSession may change; an unset one is left as stored.
struct SessionChanges
{
    std::optional<QString> notes;
    std::optional<QString> gmNotes;
    std::optional<QString> summary;
    std::optional<QString> recap;
    std::optional<QString> linksJson;
    std::optional<std::int64_t> linkCount;
};

} // namespace rurevuru
