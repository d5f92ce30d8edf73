#pragma once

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

} // namespace rurevuru
