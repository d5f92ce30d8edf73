#include "state/combat_providers.h"

#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/store_stream.h"

namespace rurevuru {

const Provider<StreamValue<std::vector<Encounter>>> encountersProvider(
    "encountersProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Encounter>>(c, [](AppDatabase& db) { return db.watchEncounters(); });
    },
    Keep::whileWatched);

} // namespace rurevuru
