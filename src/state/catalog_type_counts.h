#pragma once

#include "data/catalog/catalog_groups.h"
#include "state/computed_value.h"
#include "state/provider.h"

namespace rurevuru {

// Entries per source and resource over the whole catalog ("hb:<key>", "srd:<key>"), counted
// from the entries' facts; every resource reads 0 while the facts are loading or failed.
extern const Provider<ComputedValue<CatalogTypeCounts>> catalogTypeCountsProvider;

} // namespace rurevuru
