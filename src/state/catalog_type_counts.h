#pragma once

#include "data/catalog/catalog_groups.h"
#include "state/computed_value.h"
#include "state/provider.h"

#include <QHash>
#include <vector>

namespace rurevuru {

// Reads each entry's data document once, and again only when the entry changes, so that a
// recount after an unrelated change of the store parses nothing. Counts are exact.
class CatalogFactsCache
{
public:
    // The facts of every entry, in list order; entries no longer listed are forgotten.
    const std::vector<CatalogEntryFacts>& factsOf(const std::vector<CatalogEntry>& entries);
    // The counts of the latest list, counted again only when some fact changed.
    const CatalogTypeCounts& countsOf(const std::vector<CatalogEntry>& entries);

private:
    struct Cached
    {
        QString kind;
        QString dataJson;
        bool isHomebrew = false;
        CatalogEntryFacts facts;
    };

    QHash<QString, Cached> m_byUuid;
    std::vector<CatalogEntryFacts> m_facts;
    std::vector<CatalogEntryFacts> m_countedFacts;
    CatalogTypeCounts m_counts;
    bool m_counted = false;
};

// Entries per source and resource over the whole catalog ("hb:<key>", "srd:<key>"); every
// resource reads 0 while the catalog is loading or failed.
extern const Provider<ComputedValue<CatalogTypeCounts>> catalogTypeCountsProvider;

} // namespace rurevuru
