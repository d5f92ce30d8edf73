#pragma once

#include "data/store/models.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace rurevuru {

// Where an encounter's turn stands once its roster changed: the stored turn index is a
// position in the roster's order, so a combatant added above the one whose turn it is, one
// removed above it or a new initiative would hand the turn to someone else unless the
// position moves with it.
struct TurnKept
{
    std::int64_t round = 1;
    std::int64_t turnIndex = 0;
    // Set when the one whose turn it was left the roster and the turn passed on to this
    // combatant (the roster's head again, a round later, when the last one left).
    std::optional<QString> passedTo;

    // The turn after the roster went from `before` to `after` (both in turn order); nothing
    // when it stays where it is stored. A saved fight has no turn to keep, nor has a fight
    // that has not `begun` (no turn was passed yet): until then the turn is the head of the
    // order, whoever joins or re-rolls while the table is set up.
    static std::optional<TurnKept> after(const Encounter& encounter, const std::vector<Combatant>& before,
                                         const std::vector<Combatant>& after, bool begun);
};

// The log's line for a turn passed: "R" + round + " " + name + "’s turn". Only a step or a
// hand-over writes it, so a fight whose log holds one has begun.
QString combatTurnLine(std::int64_t round, const QString& name);
// What every such line matches, as an SQL GLOB pattern.
QString combatTurnLinePattern();

} // namespace rurevuru
