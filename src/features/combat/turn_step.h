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

    // Where the turn goes when a changed initiative re-sorts the roster: the position the
    // combatant whose turn it was now holds, when that is not the stored one. Nothing while
    // the turn stays put, nobody holds it (an inactive encounter, an index past the end) or
    // its holder is gone.
    static std::optional<std::int64_t> followTurn(const Encounter& encounter,
                                                  const std::vector<Combatant>& before,
                                                  const std::vector<Combatant>& after);
};

} // namespace rurevuru
