/*
 * Forwards to AppDatabase and holds nothing itself; connection() needs a mutable store, while the
 * other three accept a const one.
 */
#include "data/store/connection.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

sqlite3* connection(AppDatabase& db)
{
    return db.ready();
}

const Clock& clock(const AppDatabase& db)
{
    return db.clock();
}

QString utcNowIso(const AppDatabase& db)
{
    return db.utcNowIso();
}

bool applyingRemote(const AppDatabase& db)
{
    return db.applyingRemote();
}

} // namespace rurevuru::store
