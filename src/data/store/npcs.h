#pragma once

#include "data/store/live_query.h"
#include "data/store/models.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace rurevuru {

class AppDatabase;

// The store's calls for NPCs, for code that needs nothing else of the store (see
// characters.h). Each does what the store's member of the same name does.
namespace store {

Npc createNpc(AppDatabase& db, const QString& name, const QString& dataJson,
              const std::optional<QString>& characterUuid = std::nullopt, bool isLite = true,
              const std::optional<QString>& uuid = std::nullopt);
void saveNpc(AppDatabase& db, const Npc& npc, const QString& dataJson,
             const std::optional<QString>& name = std::nullopt);
void archiveNpc(AppDatabase& db, const Npc& npc, bool archived = true);
std::vector<Npc> activeNpcs(AppDatabase& db);
std::unique_ptr<LiveQuery<std::vector<Npc>>> watchNpcs(AppDatabase& db);
std::unique_ptr<LiveQuery<std::vector<Npc>>> watchArchivedNpcs(AppDatabase& db);

} // namespace store
} // namespace rurevuru
