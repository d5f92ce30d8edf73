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

std::optional<std::int64_t> TurnStep::followTurn(const Encounter& encounter,
                                                 const std::vector<Combatant>& before,
                                                 const std::vector<Combatant>& after)
{
    if (!encounter.isActive || encounter.turnIndex < 0 || encounter.turnIndex >= std::int64_t(before.size()))
        return std::nullopt;
    const std::int64_t holder = before[std::size_t(encounter.turnIndex)].id;
    for (std::size_t at = 0; at < after.size(); ++at) {
        if (after[at].id == holder)
            return std::int64_t(at) == encounter.turnIndex ? std::nullopt : std::optional<std::int64_t>(at);
    }
    return std::nullopt;
}

} // namespace rurevuru
