/*
 * Supplies the battlefield situations as GuildRow values, each leading to the moves worth
 * considering, the turn resources they draw on and, in places, a condition or weapon tags. Texts
 * and comma-separated id lists are converted row by row while the static list is built on the
 * first call; later calls return the same list. The ids tie these rows to the move, timing and
 * condition tables, so they must be spelled exactly as they are there.
 */
#include "rules/guild_row.h"
#include "rules/guild_table_rows.h"

namespace rurevuru {

namespace {

using guild_table::ids;
using guild_table::text;

// All eight parameters are character pointers, so only their order tells a move list from a
// condition list. Lists a situation does not need are passed as "" and not as null, which keeps
// each row's columns in place.
GuildRow situation(const char* id, const char* label, const char* rule, const char* hint,
                   const char* timingIds, const char* moveIds, const char* conditionIds,
                   const char* weaponTags)
{
    // The empty braces hold the place of situationIds, which sits between moveIds and
    // conditionIds. Leaving them out would shift the last two lists into the wrong fields and
    // still compile, with weaponTags left empty.
    return GuildRow{text(id),     text(label), text(rule),        text(hint),     ids(timingIds),
                    ids(moveIds), {},          ids(conditionIds), ids(weaponTags)};
}

} // namespace

// The order inside moveIds matters, because the first moves are the ones shown first: "low-hp"
// starts with "dodge, disengage", ahead of "cast". Only "you-prone" names a condition, "prone",
// whose own row points back to it. Weapon tags are a separate vocabulary from situation ids even
// where the words look alike: the situation is "range" but its tags are "ranged" and "thrown",
// while "melee" serves as both. A new situation becomes reachable from a move, timing or condition
// only when its id is added to that row's situationIds.
const std::vector<GuildRow>& guildSituationRows()
{
    // clang-format off
    static const std::vector<GuildRow> table = {
        //        id                     label               rule, hint, timingIds, moveIds, conditionIds, weaponTags
        situation("melee",               "In melee",
                  "You or the target is within 5 feet (or reach).",
                  "Close fight.",
                  "action, reaction, move", "attack, disengage, dodge, grapple, shove, two-weapon, opportunity", "", "melee"),
        situation("range",               "At range",
                  "Ranged attacks have disadvantage in melee. Cover adds to AC.",
                  "Bows, thrown weapons, and most spells.",
                  "action", "attack, cast, hide, ready", "", "ranged, thrown"),
        situation("prone-enemy",         "Enemy is prone",
                  "Melee attacks against them have advantage; ranged have disadvantage.",
                  "After a shove, spell, or trip.",
                  "action", "attack, shove, grapple", "", "melee"),
        situation("you-prone",           "You are prone",
                  "Your melee attacks have disadvantage. Standing costs half your speed.",
                  "You were knocked down.",
                  "move, action", "attack, dash, escape", "prone", ""),
        situation("ally-down",           "Ally is down",
                  "At 0 HP they make death saves. Healing wakes them.",
                  "Someone just dropped.",
                  "action, bonus", "cast, stabilize, help, use-object, dash", "", ""),
        situation("surrounded",          "Surrounded",
                  "Several enemies can reach you. Dodge or Disengage often beats a low-odds swing.",
                  "Two or more foes in reach.",
                  "action, bonus", "dodge, disengage, dash, cast, help", "", ""),
        situation("need-distance",       "Need distance",
                  "You want space for ranged attacks or to escape melee.",
                  "Kiting, fleeing, or casting safely.",
                  "action, bonus, move", "dash, disengage, cast, attack", "", ""),
        situation("low-hp",              "Low HP",
                  "You or an ally is close to dropping. Survival beats damage.",
                  "Below half HP or bloodied.",
                  "action, bonus", "dodge, disengage, dash, cast, use-object, help", "", ""),
        situation("hidden",              "Hidden / unseen",
                  "Unseen attackers get advantage; you may be hard to target.",
                  "Stealth, invisibility, or heavy cover.",
                  "action, bonus", "attack, hide, ready, cast", "", ""),
        situation("opportunity-trigger", "Leaving reach",
                  "Moving out of a creature’s reach can provoke an opportunity attack.",
                  "Someone steps away without Disengage.",
                  "reaction, action", "opportunity, disengage, ready", "", ""),
        situation("concentrating",       "Concentrating",
                  "Damage forces a Con save to keep a concentration spell.",
                  "You or a foe holds a concentration effect.",
                  "action, reaction", "cast, attack, ready", "", ""),
        situation("cover",               "Behind cover",
                  "Half / three-quarters / total cover improves AC and Dex saves.",
                  "Walls, trees, or creatures between you and the threat.",
                  "action", "attack, hide, ready, cast", "", ""),
    };
    // clang-format on
    return table;
}

} // namespace rurevuru
