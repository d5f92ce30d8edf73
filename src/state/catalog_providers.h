#pragma once

#include "data/store/models.h"
#include "state/catalog_query.h"
#include "state/computed_value.h"
#include "state/future_value.h"
#include "state/provider.h"
#include "state/stream_value.h"

#include <QString>
#include <optional>
#include <vector>

namespace rurevuru {

// The reference catalog and the user's favourites in it.
extern const Family<StreamValue<std::vector<CatalogEntry>>, CatalogQuery> catalogProvider;
// Read once per member: it does not follow later changes of the entry.
extern const Family<FutureValue<std::optional<CatalogEntry>>, QString> catalogEntryProvider;
extern const Provider<StreamValue<std::vector<CatalogFavorite>>> catalogFavoritesProvider;

// Counted over every catalog entry; zero while that list has delivered nothing.
extern const Provider<ComputedValue<CatalogCounts>> catalogCountsProvider;

} // namespace rurevuru
