/*
 * Supplies the contents of a new character sheet and the list of its section names. defaults()
 * builds the whole JSON tree afresh, defaultSections() keeps one shared read-only copy of it, and
 * sectionKeys() lists the same fifteen names in the same order. A section added or renamed in the
 * tree has to be changed in the key list too, since neither is derived from the other.
 */
#include "data/sheet/sheet_data.h"

namespace rurevuru {

const std::vector<std::string>& SheetData::sectionKeys()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // returned reference.
    static const std::vector<std::string> keys = {
        "overview",     "abilities",          "combat",     "notes", "skills_saves", "weapons",
        "personality",  "features_equipment", "appearance", "story", "extra",        "achievements",
        "spellcasting", "resources",          "changelog",
    };
    return keys;
}

// Hands out a shared tree, so reading a single default does not rebuild every section. Code that
// needs a tree to modify takes its own from defaults().
const Json& SheetData::defaultSections()
{
    static const Json sections = defaults();
    return sections;
}

// Empty lists and maps are spelled Json::array() and Json::object() because bare braces would give
// null, and readers test is_array() or is_object(). These values differ from some getters'
// fallbacks: a new sheet has 10 hp and "1d10" hit dice, while hp() falls back to 0 and
// hitDiceType() to "1d8".
Json SheetData::defaults()
{
    // clang-format off
    return Json{
        {"overview", {
            {"name",        ""},
            {"player",      ""},
            {"race",        ""},
            {"subrace",     ""},
            {"background",  ""},
            {"alignment",   ""},
            {"xp",          0},
            {"classes",     Json::array({Json{{"name", "Fighter"}, {"level", 1}}})},
        }},
        {"abilities", {
            {"str", 10}, {"dex", 10}, {"con", 10}, {"int", 10}, {"wis", 10}, {"cha", 10},
        }},
        {"combat", {
            {"ac",            10},
            {"hp",            10},
            {"max_hp",        10},
            {"temp_hp",       0},
            {"speed",         30},
            {"initiative",    0},
            {"hit_dice",      "1d10"},
            {"hit_dice_used", 0},
            {"inspiration",   false},
            {"death_success", 0},
            {"death_fail",    0},
        }},
        {"notes", {
            {"text", ""},
        }},
        {"skills_saves", {
            {"proficiencies", Json::array()},
            {"expertise",     Json::array()},
            {"saves",         Json::array()},
        }},
        {"weapons", Json::array()},
        {"personality", {
            {"traits", ""}, {"ideals", ""}, {"bonds", ""}, {"flaws", ""}, {"accent", ""},
        }},
        {"features_equipment", {
            {"features",  ""},
            {"equipment", ""},
            {"cp", 0}, {"sp", 0}, {"ep", 0}, {"gp", 0}, {"pp", 0},
        }},
        {"appearance", {
            {"gender", ""}, {"pronouns", ""}, {"age", ""},  {"height", ""},
            {"weight", ""}, {"eyes", ""},     {"skin", ""}, {"hair", ""},
            {"description", ""},
        }},
        {"story", {
            {"text", ""},
        }},
        {"extra", {
            {"text", ""},
        }},
        {"achievements", Json::array()},
        {"spellcasting", {
            {"class",      ""},
            {"ability",    "int"},
            {"slots",      Json::object()},
            {"slots_used", Json::object()},
            {"spells",     Json::array()},
        }},
        {"resources", Json::object()},
        {"changelog", Json::array()},
    };
    // clang-format on
}

} // namespace rurevuru
