/*
 * Builds the playable races once, as a two-level tree in which a race owns its subraces, and
 * shares the tree by const reference. The same helper makes both levels, so a subrace is a full
 * RaceDef with its own name, bonuses and speed.
 */
#include "rules/rules.h"

namespace rurevuru {

namespace {

// The default argument lets a race without subraces, such as Human, and each subrace itself end
// with an empty list.
RaceDef race(const char* name, AbilityValues bonuses, int speed, std::vector<RaceDef> subraces = {})
{
    RaceDef def;
    def.name = QString::fromUtf8(name);
    def.bonuses = std::move(bonuses);
    def.speed = speed;
    def.subraces = std::move(subraces);
    return def;
}

// A subrace row states only its own bonuses, while its speed is a full value and not a difference:
// Wood Elf has wis 1 and speed 35, and the dex 2 stays on Elf.
std::vector<RaceDef> buildRaceTable()
{
    // clang-format off
    return {
        //   Race          Bonuses                                                      Speed  Subraces
        race("Human",      {{"str", 1}, {"dex", 1}, {"con", 1}, {"int", 1}, {"wis", 1}, {"cha", 1}}, 30),
        race("Elf",        {{"dex", 2}},                                                30, {
            race("High Elf",       {{"int", 1}}, 30),
            race("Wood Elf",       {{"wis", 1}}, 35),
            race("Drow",           {{"cha", 1}}, 30)}),
        race("Dwarf",      {{"con", 2}},                                                25, {
            race("Hill Dwarf",     {{"wis", 1}}, 30),
            race("Mountain Dwarf", {{"str", 2}}, 30)}),
        race("Halfling",   {{"dex", 2}},                                                25, {
            race("Lightfoot",      {{"cha", 1}}, 30),
            race("Stout",          {{"con", 1}}, 30)}),
        race("Dragonborn", {{"str", 2}, {"cha", 1}},                                    30),
        race("Gnome",      {{"int", 2}},                                                25, {
            race("Forest Gnome",   {{"dex", 1}}, 30),
            race("Rock Gnome",     {{"con", 1}}, 30)}),
        race("Half-Elf",   {{"cha", 2}},                                                30),
        race("Half-Orc",   {{"str", 2}, {"con", 1}},                                    30),
        race("Tiefling",   {{"int", 1}, {"cha", 2}},                                    30),
    };
    // clang-format on
}

} // namespace

const std::vector<RaceDef>& raceDefs()
{
    // Later calls reuse this table, so references to a race or its subraces remain valid.
    static const std::vector<RaceDef> table = buildRaceTable();
    return table;
}

} // namespace rurevuru
