/*
 * Supplies the names of the built-in conditions from a fixed table; writeRows stores each as a
 * catalog row with no further data.
 */
#include "data/store/seed_catalog_tables.h"

namespace rurevuru::seed {

// clang-format off
constexpr const char* conditionTable[] = {
    "Blinded",
    "Charmed",
    "Deafened",
    "Frightened",
    "Grappled",
    "Incapacitated",
    "Invisible",
    "Paralyzed",
    "Petrified",
    "Poisoned",
    "Prone",
    "Restrained",
    "Stunned",
    "Unconscious",
    "Exhaustion",
};
// clang-format on

std::span<const char* const> conditions()
{
    return conditionTable;
}

} // namespace rurevuru::seed
