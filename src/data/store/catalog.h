#pragma once

#include "data/store/live_query.h"
#include "data/store/models.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace rurevuru {

class AppDatabase;

// The store's calls for the catalog, its homebrew entries and its stars, for code that needs
// nothing else of the store (see characters.h). Each does what the store's member of the
// same name does.
namespace store {

std::unique_ptr<LiveQuery<std::vector<CatalogEntry>>>
watchCatalog(AppDatabase& db, const std::optional<QString>& kind, const QString& query);
std::optional<CatalogEntry> catalogEntryByUuid(AppDatabase& db, const QString& uuid);
CatalogEntry addHomebrew(AppDatabase& db, const QString& dataJson, const QString& kind, const QString& name,
                         const QString& source = QStringLiteral("Homebrew"),
                         const std::optional<QString>& uuid = std::nullopt);
void toggleCatalogFavorite(AppDatabase& db, const QString& catalogUuid, bool isFavorite);
std::unique_ptr<LiveQuery<std::vector<CatalogFavorite>>> watchCatalogFavorites(AppDatabase& db);

} // namespace store
} // namespace rurevuru
