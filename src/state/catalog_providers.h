#pragma once

#include "data/catalog/catalog_groups.h"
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

// The facts of every catalog entry, in no useful order: what the counts are made of, so that
// counting never loads the catalog's list.
extern const Provider<StreamValue<std::vector<CatalogEntryFacts>>> catalogFactsProvider;

// Counted over every catalog entry; zero while the facts have delivered nothing.
extern const Provider<ComputedValue<CatalogCounts>> catalogCountsProvider;

} // namespace rurevuru
