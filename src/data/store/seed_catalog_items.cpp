/*
 * Supplies the built-in items, each with a category and a short detail text, which writeRows
 * stores as JSON beside the name.
 */
#include "data/store/seed_catalog_tables.h"

namespace rurevuru::seed {

// clang-format off
constexpr Item itemTable[] = {
    // Name                Category   Detail
    {"Longsword",          "weapon",  "1d8 slashing"},
    {"Shortsword",         "weapon",  "1d6 piercing"},
    {"Rapier",             "weapon",  "1d8 piercing"},
    {"Greataxe",           "weapon",  "1d12 slashing"},
    {"Longbow",            "weapon",  "1d8 piercing"},
    {"Dagger",             "weapon",  "1d4 piercing"},
    {"Quarterstaff",       "weapon",  "1d6 bludgeoning"},
    {"Shield",             "armor",   "+2 AC"},
    {"Leather Armor",      "armor",   "11+Dex"},
    {"Chain Mail",         "armor",   "16"},
    {"Healer's Kit",       "gear",    "10 uses"},
    {"Thieves' Tools",     "gear",    "Dexterity checks"},
    {"Potion of Healing",  "potion",  "2d4+2 HP"},
};
// clang-format on

std::span<const Item> items()
{
    // The span takes its length from the array, so a new item needs only its row, and the static
    // table stays valid for callers.
    return itemTable;
}

} // namespace rurevuru::seed
