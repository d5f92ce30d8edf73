/*
 * Keeps the built-in monster rows in a constant array and hands them out as a read-only view, in
 * the order they are written.
 */
#include "data/store/seed_catalog_tables.h"

namespace rurevuru::seed {

// clang-format off
constexpr Monster monsterTable[] = {
    // Name               AC   HP   Speed  Hit dice     Attack
    {"Goblin",            15,  7,   15,    "2d6",       "Scimitar +4 (1d6+2)"},
    {"Orc",               13,  15,  13,    "2d8+6",     "Greataxe +5 (1d12+3)"},
    {"Skeleton",          13,  13,  14,    "2d8+4",     "Shortsword +4 (1d6+2)"},
    {"Zombie",            8,   22,  6,     "3d8+9",     "Slam +3 (1d6+1)"},
    {"Wolf",              13,  11,  13,    "2d8+2",     "Bite +4 (2d4+2)"},
    {"Owlbear",           13,  59,  12,    "7d10+21",   "Beak +7 (1d10+5)"},
    {"Adult Red Dragon",  19,  256, 10,    "19d12+133", "Bite +14 (2d10+8)"},
};
// clang-format on

std::span<const Monster> monsters()
{
    // The span takes its length from the array type, so a new row needs no count changed.
    return monsterTable;
}

} // namespace rurevuru::seed
