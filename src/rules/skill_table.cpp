/*
 * Supplies the fixed list of skills, pairing each key and display label with the ability it
 * depends on. The table is built on the first call and shared by reference from then on, so
 * callers may hold on to the reference or to pointers into it while the program runs. Rows fill
 * SkillDef by position, so a change to its field order must be repeated here.
 */
#include "rules/rules.h"

namespace rurevuru {

const std::vector<SkillDef>& skillDefs()
{
    // clang-format off
    static const std::vector<SkillDef> table = {
        // Key                Label               Ability
        {"acrobatics",       "Acrobatics",       "dex"},
        {"animal_handling",  "Animal Handling",  "wis"},
        {"arcana",           "Arcana",           "int"},
        {"athletics",        "Athletics",        "str"},
        {"deception",        "Deception",        "cha"},
        {"history",          "History",          "int"},
        {"insight",          "Insight",          "wis"},
        {"intimidation",     "Intimidation",     "cha"},
        {"investigation",    "Investigation",    "int"},
        {"medicine",         "Medicine",         "wis"},
        {"nature",           "Nature",           "int"},
        {"perception",       "Perception",       "wis"},
        {"performance",      "Performance",      "cha"},
        {"persuasion",       "Persuasion",       "cha"},
        {"religion",         "Religion",         "int"},
        {"sleight_of_hand",  "Sleight of Hand",  "dex"},
        {"stealth",          "Stealth",          "dex"},
        {"survival",         "Survival",         "wis"},
    };
    // clang-format on
    return table;
}

} // namespace rurevuru
