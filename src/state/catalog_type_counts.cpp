/*
 * Counts catalog entries per type from the facts stream and counts again whenever that stream's
 * value changes.
 */
#include "state/catalog_type_counts.h"

#include "state/catalog_providers.h"
#include "state/state_container.h"

#include <memory>

namespace rurevuru {

const Provider<ComputedValue<CatalogTypeCounts>>
    catalogTypeCountsProvider("catalogTypeCountsProvider", [](StateContainer& c) {
        return std::make_unique<ComputedValue<CatalogTypeCounts>>(c, [](Dependencies& deps) {
            static const std::vector<CatalogEntryFacts> none;
            const auto& state = deps.watch(catalogFactsProvider).state();
            // A state without data is counted as an empty list, so watchers get zeros instead of
            // an error.
            return catalogTypeCounts(state.hasData() ? state.data() : none);
        });
    });

} // namespace rurevuru
