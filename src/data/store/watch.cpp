#include "data/store/watch.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

bool awaitsDelivery(const AppDatabase& db, StoreTables tables)
{
    return db.awaitsDelivery(tables);
}

} // namespace rurevuru::store
