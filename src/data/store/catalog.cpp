/*
 * Forwards the catalog calls to the AppDatabase passed in, so that only this source file needs its
 * full definition.
 */
#include "data/store/catalog.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

std::unique_ptr<LiveQuery<std::vector<CatalogEntry>>>
watchCatalog(AppDatabase& db, const std::optional<QString>& kind, const QString& query)
{
    return db.watchCatalog(kind, query);
}

std::optional<CatalogEntry> catalogEntryByUuid(AppDatabase& db, const QString& uuid)
{
    return db.catalogEntryByUuid(uuid);
}

CatalogEntry addHomebrew(AppDatabase& db, const QString& dataJson, const QString& kind, const QString& name,
                         const QString& source, const std::optional<QString>& uuid)
{
    return db.addHomebrew(dataJson, kind, name, source, uuid);
}

void toggleCatalogFavorite(AppDatabase& db, const QString& catalogUuid, bool isFavorite)
{
    // The flag goes through unchanged and tells the state before the toggle, so true removes the
    // star.
    db.toggleCatalogFavorite(catalogUuid, isFavorite);
}

std::unique_ptr<LiveQuery<std::vector<CatalogFavorite>>> watchCatalogFavorites(AppDatabase& db)
{
    // The caller owns the returned query.
    return db.watchCatalogFavorites();
}

} // namespace rurevuru::store
