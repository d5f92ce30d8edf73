#include "state/catalog_type_counts.h"

#include "state/catalog_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"

#include <memory>

namespace rurevuru {

const std::vector<CatalogEntryFacts>& CatalogFactsCache::factsOf(const std::vector<CatalogEntry>& entries)
{
    QHash<QString, Cached> next;
    next.reserve(qsizetype(entries.size()));
    m_facts.clear();
    m_facts.reserve(entries.size());
    for (const CatalogEntry& entry : entries) {
        auto it = m_byUuid.find(entry.uuid);
        if (it == m_byUuid.end() || it->dataJson != entry.dataJson || it->kind != entry.kind ||
            it->isHomebrew != entry.isHomebrew)
            it = m_byUuid.insert(entry.uuid, Cached{entry.kind, entry.dataJson, entry.isHomebrew,
                                                    CatalogEntryFacts::of(entry)});
        m_facts.push_back(it->facts);
        next.insert(entry.uuid, std::move(*it));
    }
    m_byUuid = std::move(next);
    return m_facts;
}

const CatalogTypeCounts& CatalogFactsCache::countsOf(const std::vector<CatalogEntry>& entries)
{
    const std::vector<CatalogEntryFacts>& facts = factsOf(entries);
    if (!m_counted || facts != m_countedFacts) {
        m_counts = catalogTypeCounts(facts);
        m_countedFacts = facts;
        m_counted = true;
    }
    return m_counts;
}

const Provider<ComputedValue<CatalogTypeCounts>>
    catalogTypeCountsProvider("catalogTypeCountsProvider", [](StateContainer& c) {
        auto cache = std::make_shared<CatalogFactsCache>();
        return std::make_unique<ComputedValue<CatalogTypeCounts>>(c, [cache](Dependencies& deps) {
            static const std::vector<CatalogEntry> none;
            const auto& stream = deps.watch(catalogProvider(CatalogQuery{std::nullopt, QString()}));
            const auto& state = stream.state();
            return cache->countsOf(state.hasData() ? state.data() : none);
        });
    });

} // namespace rurevuru
