#pragma once

#include "data/store/models.h"
#include "state/provider.h"
#include "state/stream_value.h"

#include <QString>
#include <cstdint>
#include <map>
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

} // namespace rurevuru
