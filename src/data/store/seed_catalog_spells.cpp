/*
 * Keeps the built-in spell rows in a constant array and exposes them through one accessor as a
 * read-only view. Rows stand in order of level, cantrips first, and each names a single class.
 */
#include "data/store/seed_catalog_tables.h"

namespace rurevuru::seed {

// clang-format off
constexpr Spell spellTable[] = {
    // Name               Level  School         Class
    {"Fire Bolt",         0,     "evocation",   "Wizard"},
    {"Ray of Frost",      0,     "evocation",   "Wizard"},
    {"Sacred Flame",      0,     "evocation",   "Cleric"},
    {"Vicious Mockery",   0,     "enchantment", "Bard"},
    {"Eldritch Blast",    0,     "evocation",   "Warlock"},
    {"Cure Wounds",       1,     "evocation",   "Cleric"},
    {"Healing Word",      1,     "evocation",   "Cleric"},
    {"Shield",            1,     "abjuration",  "Wizard"},
    {"Magic Missile",     1,     "evocation",   "Wizard"},
    {"Burning Hands",     1,     "evocation",   "Wizard"},
    {"Bless",             1,     "enchantment", "Cleric"},
    {"Hunter's Mark",     1,     "divination",  "Ranger"},
    {"Hex",               1,     "enchantment", "Warlock"},
    {"Misty Step",        2,     "conjuration", "Wizard"},
    {"Scorching Ray",     2,     "evocation",   "Wizard"},
    {"Hold Person",       2,     "enchantment", "Cleric"},
    {"Fireball",          3,     "evocation",   "Wizard"},
    {"Counterspell",      3,     "abjuration",  "Wizard"},
    {"Spirit Guardians",  3,     "conjuration", "Cleric"},
    {"Dimension Door",    4,     "conjuration", "Wizard"},
};
// clang-format on

std::span<const Spell> spells()
{
    // No row is copied: the span points at the array itself, which has static storage, so the view
    // and the strings its rows point to stay valid for the whole run of the program.
    return spellTable;
}

} // namespace rurevuru::seed
