#pragma once

#include "data/store/models.h"
#include "state/provider.h"
#include "state/stream_value.h"
#include "state/value.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace rurevuru {

// Combat encounters as the store holds them, newest change first.
extern const Provider<StreamValue<std::vector<Encounter>>> encountersProvider;

// Keyed by encounter uuid: its combatants in roster order (initiative descending, then the
// order of addition), and its log lines in time order.
extern const Family<StreamValue<std::vector<Combatant>>, QString> combatantsProvider;
extern const Family<StreamValue<std::vector<CombatLog>>, QString> combatLogProvider;

// Encounter uuid to its number of combatants; encounters without any are absent.
extern const Provider<StreamValue<std::map<QString, std::int64_t>>> combatantCountsProvider;

// The uuid of the encounter the combat page shows, as it last drew; none while it shows none.
// The page picks it (the user's choice, the campaign it was opened for, the first active one);
// what stands beside the page, the breadcrumbs, names that encounter's campaign.
extern const Provider<Value<std::optional<QString>>> combatShownEncounterProvider;

} // namespace rurevuru
