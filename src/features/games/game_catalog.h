#pragma once

#include "data/json/insertion_ordered_map.h"

#include <QList>
#include <QString>

#include <optional>

namespace rurevuru {

// One game of the games area; `id` is its route segment ("/games/" + id).
struct GameInfo
{
    QString id;
    QString title;
    QString description;
    QString icon; // Lucide name
    QString category;
    QString webPath;
};

// The nineteen games, in hub order.
const QList<GameInfo>& gameCatalog();

// The game whose id is exactly `id` (case-sensitive, untrimmed), or none.
std::optional<GameInfo> gameById(const QString& id);

// The hub's sections: "Party", "Warm-up", "Randomizers", "Competitive" in that order (each
// present even when empty), then any other category in order of first use; the games of
// each in catalog order. Built afresh on every call.
InsertionOrderedMap<QList<GameInfo>> gamesByCategory();

} // namespace rurevuru
