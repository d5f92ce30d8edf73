/*
 * Supplies the combat conditions as GuildRow values, each linked by id to moves and situations
 * held in other tables. The links are plain strings that the compiler does not check, so renaming
 * a move or situation id means changing it here as well. The list is built on the first call and
 * then shared by const reference.
 */
#include "rules/guild_row.h"
#include "rules/guild_table_rows.h"

namespace rurevuru {

namespace {

using guild_table::ids;
using guild_table::text;

// Conditions carry no hint, timing, conditions or weapon tags of their own.
GuildRow condition(const char* id, const char* label, const char* rule, const char* moveIds,
                   const char* situationIds)
{
    // GuildRow is filled by position, and its list fields share one type, so swapping two of them
    // would still compile. The blanks stand for hint, timingIds, conditionIds and weaponTags, in
    // that order around the two filled lists.
    return GuildRow{text(id),     text(label),       text(rule), QString(), {},
                    ids(moveIds), ids(situationIds), {},         {}};
}

} // namespace

// Id lists must use exactly ", " between entries: "dodge, help, search" splits into three ids,
// while "dodge,help" would stay one id that matches no move. An empty text gives an empty list, so
// "incapacitated", "paralyzed", "petrified" and "stunned" lead to no move at all. Situation ids
// may lack a row of their own, as "outnumbered" does under "charmed", so a lookup by these ids has
// to allow for a miss.
const std::vector<GuildRow>& guildConditionRows()
{
    // clang-format off
    static const std::vector<GuildRow> table = {
        //        id               label            rule                                                                               moveIds                      situationIds
        condition("blinded",       "Blinded",       "Fail sight checks. Attacks against you have advantage; yours have disadvantage.", "dodge, help, search",        "hidden, melee"),
        condition("charmed",       "Charmed",       "You cannot attack the charmer.",                                                  "dash, dodge",                "outnumbered"),
        condition("frightened",    "Frightened",    "Disadvantage while the source is in sight; cannot move closer.",                  "dash, hide, dodge",          "need-distance, cover"),
        condition("grappled",      "Grappled",      "Speed 0 until you escape or the grappler is incapacitated.",                      "escape, attack, shove",      "grappled, melee"),
        condition("incapacitated", "Incapacitated", "You cannot take actions or reactions.",                                           "",                           "ally-down"),
        condition("invisible",     "Invisible",     "Advantage on attacks; attacks against you have disadvantage if unseen.",          "attack, hide, disengage",    "hidden"),
        condition("paralyzed",     "Paralyzed",     "Incapacitated; melee hits from within 5 feet are crits.",                         "",                           "you-prone, low-hp"),
        condition("petrified",     "Petrified",     "Transformed and incapacitated; resistant to all damage.",                         "",                           "ally-down"),
        condition("poisoned",      "Poisoned",      "Disadvantage on attacks and ability checks.",                                     "help, dodge, cast",          "low-hp"),
        condition("prone",         "Prone",         "Crawl or stand (half speed). Melee vs you has advantage.",                        "attack, dash",               "you-prone"),
        condition("restrained",    "Restrained",    "Speed 0; disadvantage on attacks and Dex saves.",                                 "escape, cast, help",         "grappled, low-hp"),
        condition("stunned",       "Stunned",       "Incapacitated; attacks against you have advantage.",                              "",                           "low-hp"),
        condition("unconscious",   "Unconscious",   "Incapacitated and prone. Melee hits are crits.",                                  "stabilize",                  "ally-down, you-prone"),
    };
    // clang-format on
    return table;
}

} // namespace rurevuru
