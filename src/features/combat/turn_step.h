#pragma once

#include "data/store/models.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace rurevuru {

// What one "Next turn" stores: the new round and turn index, and its log line.
struct TurnStep
{
    std::int64_t round = 1;
    std::int64_t turnIndex = 0;
    QString line;

    // The step from the encounter's stored position over its roster (in roster order);
    // nothing for an empty roster. Past the last position the turn wraps to the top and the
    // round grows.
    static std::optional<TurnStep> next(const Encounter& encounter, const std::vector<Combatant>& roster);
};

} // namespace rurevuru
