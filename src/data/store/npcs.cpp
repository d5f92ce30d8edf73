/*
 * Lets code work with NPCs through free functions that pass their arguments on to the given
 * AppDatabase and hold no state of their own.
 */
#include "data/store/npcs.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

Npc createNpc(AppDatabase& db, const QString& name, const QString& dataJson,
              const std::optional<QString>& characterUuid, bool isLite, const std::optional<QString>& uuid)
{
    return db.createNpc(name, dataJson, characterUuid, isLite, uuid);
}

void saveNpc(AppDatabase& db, const Npc& npc, const QString& dataJson, const std::optional<QString>& name)
{
    db.saveNpc(npc, dataJson, name);
}

void archiveNpc(AppDatabase& db, const Npc& npc, bool archived)
{
    db.archiveNpc(npc, archived);
}

std::vector<Npc> activeNpcs(AppDatabase& db)
{
    return db.activeNpcs();
}

// Ownership of the live query passes to the caller, who must keep the pointer while the query is
// wanted.
std::unique_ptr<LiveQuery<std::vector<Npc>>> watchNpcs(AppDatabase& db)
{
    return db.watchNpcs();
}

std::unique_ptr<LiveQuery<std::vector<Npc>>> watchArchivedNpcs(AppDatabase& db)
{
    return db.watchArchivedNpcs();
}

} // namespace rurevuru::store
