/*
 * Passes setting reads, setting writes and the file path query straight to the database object,
 * with no caching or checking of its own.
 */
#include "data/store/store_settings.h"

#include "data/store/app_database.h"

namespace rurevuru {

QString storedSetting(AppDatabase& db, const QString& key, const QString& fallback)
{
    return db.getSetting(key, fallback);
}

void storeSetting(AppDatabase& db, const QString& key, const QString& value)
{
    db.setSetting(key, value);
}

QString storeFilePath(const AppDatabase& db)
{
    return db.filePath();
}

} // namespace rurevuru
