#pragma once

#include "data/store/live_query.h"
#include "state/stream_value.h"

#include <QPointer>
#include <type_traits>

namespace rurevuru {

// Feeds a stream value from a live query of the store. `open` makes the query (for
// example `[&db] { return db.watchCampaigns(); }`); it is called once per start, so a
// restart opens a fresh query. Cancelling stops the query at once and deletes it from
// the event loop, since it may be in the middle of emitting.
template <typename Open> auto liveQuerySource(Open open)
{
    using Query = typename std::invoke_result_t<Open&>::element_type;
    using T = std::remove_cvref_t<decltype(std::declval<const Query&>().result())>;
    return StreamSource<T>([open = std::move(open)](Sink<T> sink) mutable {
        Query* query = open().release();
        QObject::connect(query, &LiveQueryBase::resultReady, query,
                         [query, data = sink.data] { data(query->result()); });
        QObject::connect(query, &LiveQueryBase::failed, query,
                         [error = sink.error](const QString& message) { error(message); });
        query->start();
        return Subscription([guard = QPointer<LiveQueryBase>(query)] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        });
    });
}

} // namespace rurevuru
