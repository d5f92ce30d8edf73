#pragma once

#include "data/models.h"
#include "state/provider.h"
#include "state/stream_value.h"

#include <vector>

namespace rurevuru {

// Combat encounters as the store holds them.
extern const Provider<StreamValue<std::vector<Encounter>>> encountersProvider;

} // namespace rurevuru
