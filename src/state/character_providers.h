#pragma once

#include "data/store/models.h"
#include "state/provider.h"
#include "state/stream_value.h"

#include <QString>
#include <optional>
#include <vector>

namespace rurevuru {

// Characters and NPCs as the store holds them; see store_providers.h for how streams behave.
// Player characters and NPC sheets, not archived.
extern const Provider<StreamValue<std::vector<Character>>> charactersProvider;
extern const Provider<StreamValue<std::vector<Character>>> sheetNpcsProvider;
extern const Provider<StreamValue<std::vector<Character>>> archivedCharactersProvider;
extern const Provider<StreamValue<std::vector<Character>>> archivedNpcSheetsProvider;
extern const Provider<StreamValue<std::vector<Npc>>> npcsProvider;
extern const Provider<StreamValue<std::vector<Npc>>> archivedNpcsProvider;

// Keyed by uuid; none while no such row exists.
extern const Family<StreamValue<std::optional<Character>>, QString> characterProvider;

} // namespace rurevuru
