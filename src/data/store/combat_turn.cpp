#include "data/store/combat_turn.h"

#include <algorithm>

namespace rurevuru {
namespace {

std::optional<std::int64_t> positionOf(const std::vector<Combatant>& roster, std::int64_t id)
{
    const auto found =
        std::find_if(roster.begin(), roster.end(), [id](const Combatant& c) { return c.id == id; });
    if (found == roster.end())
        return std::nullopt;
    return std::int64_t(found - roster.begin());
}

} // namespace

QString combatTurnLine(std::int64_t round, const QString& name)
{
    return QStringLiteral("R") + QString::number(round) + QLatin1Char(' ') + name +
           QStringLiteral("\u2019s turn");
}

QString combatTurnLinePattern()
{
    return QStringLiteral("R[0-9]*\u2019s turn");
}

std::optional<TurnKept> TurnKept::after(const Encounter& encounter, const std::vector<Combatant>& before,
                                        const std::vector<Combatant>& after, bool begun)
{
    const std::int64_t turn = encounter.turnIndex;
    const bool heldBySomeone = turn >= 0 && turn < std::int64_t(before.size());
    if (!encounter.isActive || !heldBySomeone || !begun)
        return std::nullopt;
    const std::size_t holder = std::size_t(turn);
    if (const std::optional<std::int64_t> kept = positionOf(after, before[holder].id)) {
        if (*kept == turn)
            return std::nullopt;
        return TurnKept{encounter.round, *kept, std::nullopt};
    }
    // The one whose turn it was has gone: the turn passes to whoever came next and is still
    // here, as a step would have passed it.
    for (std::size_t next = holder + 1; next < before.size(); ++next) {
        if (const std::optional<std::int64_t> at = positionOf(after, before[next].id))
            return TurnKept{encounter.round, *at, after[std::size_t(*at)].name};
    }
    if (after.empty())
        return std::nullopt; // it was the only one, at the first position
    return TurnKept{encounter.round + 1, 0, after.front().name};
}

} // namespace rurevuru
