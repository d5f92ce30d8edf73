#pragma once

#include "data/store/live_query.h"
#include "data/store/store_change.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace rurevuru {

class AppDatabase;

// The store's live queries and its change stream, for code that needs nothing else of the
// store (see characters.h).
namespace store {

// What AppDatabase::watch makes: a live query over `loader` that reads `tables` and nothing
// else. It is not started.
template <typename Loader> auto watch(AppDatabase& db, StoreTables tables, Loader loader)
{
    using Result = std::decay_t<std::invoke_result_t<Loader&>>;
    return std::make_unique<LiveQuery<Result>>(db, tables,
                                               typename LiveQuery<Result>::Loader(std::move(loader)));
}

// Announces a write to these tables (AppDatabase::notify).
void notify(AppDatabase& db, StoreTables tables);
// Whether a change to one of these tables (or to anything) is announced but not yet delivered.
bool awaitsDelivery(const AppDatabase& db, StoreTables tables);

} // namespace store
} // namespace rurevuru
