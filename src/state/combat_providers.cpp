/*
 * Publishes combat data for the encounter list and for one encounter at a time. Encounters,
 * combatants, log lines and combatant counts are streams fed by store queries, while the encounter
 * on display is a plain value that no query fills.
 */
#include "state/combat_providers.h"

#include "data/store/combat.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/store_stream.h"

namespace rurevuru {

const Provider<StreamValue<std::vector<Encounter>>> encountersProvider(
    "encountersProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Encounter>>(
            c, [](AppDatabase& db) { return store::watchEncounters(db); });
    },
    Keep::whileWatched);

const Family<StreamValue<std::vector<Combatant>>, QString>
    combatantsProvider("combatantsProvider", [](StateContainer& c, const QString& encounterUuid) {
        return storeStream<std::vector<Combatant>>(
            c, [encounterUuid](AppDatabase& db) { return store::watchCombatants(db, encounterUuid); });
    });

const Family<StreamValue<std::vector<CombatLog>>, QString>
    combatLogProvider("combatLogProvider", [](StateContainer& c, const QString& encounterUuid) {
        return storeStream<std::vector<CombatLog>>(
            c, [encounterUuid](AppDatabase& db) { return store::watchCombatLog(db, encounterUuid); });
    });

const Provider<StreamValue<std::map<QString, std::int64_t>>> combatantCountsProvider(
    "combatantCountsProvider",
    [](StateContainer& c) {
        // One query covers the counts of all encounters, so a list need not open a combatants
        // stream per row; a uuid missing from the map means zero combatants.
        return storeStream<std::map<QString, std::int64_t>>(
            c, [](AppDatabase& db) { return store::watchCombatantCounts(db); });
    },
    Keep::whileWatched);

// Starts out as none and reads nothing from the container: it changes only when code outside this
// recipe sets it.
const Provider<Value<std::optional<QString>>> combatShownEncounterProvider(
    "combatShownEncounterProvider",
    [](StateContainer&) { return std::make_unique<Value<std::optional<QString>>>(); });

} // namespace rurevuru
