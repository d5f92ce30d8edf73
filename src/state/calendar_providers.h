#pragma once

#include "data/store/models.h"
#include "state/provider.h"
#include "state/stream_value.h"

#include <vector>

namespace rurevuru {

// The calendar's play sessions as the store holds them.
extern const Provider<StreamValue<std::vector<CalendarSession>>> sessionsProvider;

} // namespace rurevuru
