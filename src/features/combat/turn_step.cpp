#include "features/combat/turn_step.h"

#include "features/combat/combat_log_text.h"

namespace rurevuru {

std::optional<TurnStep> TurnStep::next(const Encounter& encounter, const std::vector<Combatant>& roster)
{
    if (roster.empty())
        return std::nullopt;
    const auto count = std::int64_t(roster.size());
    TurnStep step;
    // A stored index may be anything a pull brought (negative, far past the end): a step that
    // does not land inside the roster wraps to the top.
    const std::int64_t next = encounter.turnIndex < count ? encounter.turnIndex + 1 : count;
    if (next >= 0 && next < count) {
        step.turnIndex = next;
        step.round = encounter.round;
    } else {
        step.turnIndex = 0;
        step.round = encounter.round + 1;
    }
    step.line = combatLine::turn(step.round, roster[std::size_t(step.turnIndex)].name);
    return step;
}

} // namespace rurevuru
