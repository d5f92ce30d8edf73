/*
 * Offers the sync outbox as stateless free functions that hand their calls to the given
 * AppDatabase.
 */
#include "data/store/outbox.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

void enqueueOutbox(AppDatabase& db, const QString& entityType, const QString& entityKey, const QString& op)
{
    db.enqueueOutbox(entityType, entityKey, op);
}

std::vector<RowMap> pendingOutbox(AppDatabase& db)
{
    return db.pendingOutbox();
}

// The caller owns the returned query and decides how long it lives.
std::unique_ptr<LiveQuery<int>> watchPendingOutboxCount(AppDatabase& db)
{
    return db.watchPendingOutboxCount();
}

int pendingOutboxCount(AppDatabase& db)
{
    return db.pendingOutboxCount();
}

} // namespace rurevuru::store
