#pragma once

#include "state/state_container.h"
#include "state/state_value.h"
#include "state/stream_value.h"
#include "ui/summary_cache.h"

#include <QPointer>

#include <utility>

namespace rurevuru {

// A `SummaryCache` kept in the state container, so that the summaries of a long list
// outlive the page that shows it: a page made again over a list that is still held (the
// pins rail holds the lists from sign-in on) finds every row summarised and shows at once,
// without a round trip to the workers and a spinner meanwhile. It signals `changed` when a
// worker batch lands; the pages that show it render again then.
//
//   extern const Provider<SummaryStore<Npc, LiteNpcSummary>> liteNpcSummariesProvider;
//   container.watch(liteNpcSummariesProvider, this, [this] { requestRender(); });
//   if (!store.cache().update(&list, list.deliveries(), shown)) return; // a batch is on its way
//
// Pages that share it each call `update` with the whole list before reading positions, and
// `keepWhile` with the list's value.
template <typename Input, typename Summary> class SummaryStore : public StateValue
{
public:
    using Cache = SummaryCache<Input, Summary>;

    explicit SummaryStore(typename Cache::Recipe recipe)
        : m_cache(this, std::move(recipe), [this] { emit changed(); })
    {}

    Cache& cache() { return m_cache; }
    const Cache& cache() const { return m_cache; }

    // Keeps the summaries only while `list`, the value they are made from, lives: each
    // summary holds the record it was made from, and once nothing holds the list those
    // copies would keep every record's texts (kilobytes of sheet each) for nobody.
    void keepWhile(StateValue& list)
    {
        if (m_list == &list)
            return;
        m_list = &list;
        QPointer<SummaryStore> self(this);
        list.onDispose([self, gone = &list] {
            if (!self || self->m_list != gone)
                return;
            self->m_list = nullptr;
            self->m_cache.clear();
        });
    }

private:
    Cache m_cache;
    // The list the summaries are kept for; null when none is.
    StateValue* m_list = nullptr;
};

// Summarises a held list's rows into its store as a page would (`order` gives the rows in
// the page's order), on workers, ahead of the page's first show. False while the list has
// not delivered yet; true when it has, when it failed, or when nothing holds it: reading a
// list nobody holds would start its query for nobody.
template <typename Item, typename Store, typename Order>
bool prepareHeldSummaries(StateContainer& container, const Provider<StreamValue<std::vector<Item>>>& list,
                          const Provider<Store>& store, Order order)
{
    if (!container.contains(list))
        return true;
    auto& value = container.read(list);
    if (value.state().hasError())
        return true;
    const auto& latest = value.state().latest();
    if (!latest)
        return false;
    auto& summaries = container.read(store);
    summaries.keepWhile(value);
    summaries.cache().update(&value, value.deliveries(), order(*latest));
    return true;
}

} // namespace rurevuru
