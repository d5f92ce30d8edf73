/*
 * Publishes the store's play sessions as one stream value, built by a recipe that hands a session
 * query to the store stream, under the whileWatched policy.
 */
#include "state/calendar_providers.h"

#include "data/store/calendar_sessions.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/store_stream.h"

namespace rurevuru {

const Provider<StreamValue<std::vector<CalendarSession>>> sessionsProvider(
    "sessionsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<CalendarSession>>(
            c, [](AppDatabase& db) { return store::watchSessions(db); });
    },
    Keep::whileWatched);

} // namespace rurevuru
