#pragma once

#include "state/live_query_source.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/stream_value.h"

#include <memory>
#include <vector>

namespace rurevuru {

class AppDatabase;

// A stream over one live query of the store. `open` makes the query from the store;
// a restart opens a fresh one.
template <typename T, typename Open> std::unique_ptr<StreamValue<T>> storeStream(StateContainer& c, Open open)
{
    AppDatabase* db = &c.read(databaseProvider).get();
    return std::make_unique<StreamValue<T>>(liveQuerySource([db, open] { return open(*db); }));
}

// The latest list a stream has delivered; empty while it has delivered none.
template <typename T> const std::vector<T>& latestList(const StreamValue<std::vector<T>>& stream)
{
    static const std::vector<T> none;
    const auto& latest = stream.state().latest();
    return latest ? *latest : none;
}

} // namespace rurevuru
