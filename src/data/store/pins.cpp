/*
 * Offers pin operations as stateless free functions that forward to the given AppDatabase.
 */
#include "data/store/pins.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

// The type goes through exactly as given; nothing is trimmed or lower-cased at this level.
void pin(AppDatabase& db, const QString& type, const QString& entityId)
{
    db.pin(type, entityId);
}

void unpin(AppDatabase& db, const QString& type, const QString& entityId)
{
    db.unpin(type, entityId);
}

void togglePin(AppDatabase& db, const QString& type, const QString& entityId)
{
    db.togglePin(type, entityId);
}

bool isPinned(AppDatabase& db, const QString& type, const QString& entityId)
{
    return db.isPinned(type, entityId);
}

void reorderPins(AppDatabase& db, const std::vector<EntityPin>& pins)
{
    db.reorderPins(pins);
}

std::vector<EntityPin> allPins(AppDatabase& db)
{
    return db.allPins();
}

// The caller owns the returned query and must hold it while it is wanted.
std::unique_ptr<LiveQuery<std::vector<EntityPin>>> watchPins(AppDatabase& db)
{
    return db.watchPins();
}

} // namespace rurevuru::store
