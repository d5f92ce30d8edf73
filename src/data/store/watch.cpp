/*
 * Hands change announcements and the question of pending delivery straight to the database object,
 * keeping no state.
 */
#include "data/store/watch.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

void notify(AppDatabase& db, StoreTables tables)
{
    db.notify(tables);
}

bool awaitsDelivery(const AppDatabase& db, StoreTables tables)
{
    return db.awaitsDelivery(tables);
}

} // namespace rurevuru::store
