/*
 * Serves the catalog from the store in two ways: streams for the filtered lists, the favourites
 * and the facts, and a single read for one entry by uuid. The counts are computed from the facts
 * stream, so a new delivery of facts leads to a recount without touching the entry lists.
 */
#include "state/catalog_providers.h"

#include "data/catalog/catalog_facts.h"
#include "data/store/catalog.h"
#include "state/dependencies.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/store_stream.h"

#include <memory>

namespace rurevuru {

const Family<StreamValue<std::vector<CatalogEntry>>, CatalogQuery>
    catalogProvider("catalogProvider", [](StateContainer& c, const CatalogQuery& key) {
        return storeStream<std::vector<CatalogEntry>>(
            c, [key](AppDatabase& db) { return store::watchCatalog(db, key.kind, key.query); });
    });

const Family<FutureValue<std::optional<CatalogEntry>>, QString>
    catalogEntryProvider("catalogEntryProvider", [](StateContainer& c, const QString& uuid) {
        return std::make_unique<FutureValue<std::optional<CatalogEntry>>>(
            c, [uuid](Dependencies& deps, Sink<std::optional<CatalogEntry>> sink) {
                // Watching the database provider, rather than just reading it, makes the lookup
                // run again if that value changes; an edit to the entry alone does not.
                AppDatabase& db = deps.watch(databaseProvider).get();
                // Delivered before the recipe returns; if the lookup throws, FutureValue catches
                // it and delivers the message as an error.
                sink.data(store::catalogEntryByUuid(db, uuid));
            });
    });

const Provider<StreamValue<std::vector<CatalogFavorite>>> catalogFavoritesProvider(
    "catalogFavoritesProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<CatalogFavorite>>(
            c, [](AppDatabase& db) { return store::watchCatalogFavorites(db); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<CatalogEntryFacts>>> catalogFactsProvider(
    "catalogFactsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<CatalogEntryFacts>>(
            c, [](AppDatabase& db) { return watchCatalogFacts(db); });
    },
    Keep::whileWatched);

const Provider<ComputedValue<CatalogCounts>>
    catalogCountsProvider("catalogCountsProvider", [](StateContainer& c) {
        return std::make_unique<ComputedValue<CatalogCounts>>(c, [](Dependencies& deps) {
            const auto& facts = latestList(deps.watch(catalogFactsProvider));
            CatalogCounts counts;
            counts.all = int(facts.size());
            for (const CatalogEntryFacts& entry : facts)
                counts.homebrew += entry.isHomebrew ? 1 : 0;
            // Whatever is not flagged homebrew counts as srd, so the two add up to all: 10 facts
            // with 3 homebrew give 7.
            counts.srd = counts.all - counts.homebrew;
            return counts;
        });
    });

} // namespace rurevuru
