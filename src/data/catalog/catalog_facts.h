#pragma once

#include "data/catalog/catalog_groups.h"
#include "data/store/live_query.h"

#include <memory>
#include <vector>

namespace rurevuru {

class AppDatabase;

// What the catalog's counts are made of: the facts of every entry, in the table's order, read
// again only when the catalog's entries change. It sorts nothing and keeps no entry, so the
// counts the shell shows at start cost far less than the catalog's list.
std::unique_ptr<LiveQuery<std::vector<CatalogEntryFacts>>> watchCatalogFacts(AppDatabase& db);

} // namespace rurevuru
