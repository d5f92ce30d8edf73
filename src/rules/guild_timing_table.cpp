/*
 * Supplies the turn resources as GuildRow values, each leading to the moves that can use it and
 * the situations where it matters. The rows are built on the first call and stay in table order,
 * from "action" to "move".
 */
#include "rules/guild_row.h"
#include "rules/guild_table_rows.h"

namespace rurevuru {

namespace {

using guild_table::ids;
using guild_table::text;

GuildRow timing(const char* id, const char* label, const char* rule, const char* hint, const char* moveIds,
                const char* situationIds)
{
    // The empty braces after the hint stand for timingIds, since a timing row does not refer to
    // other timings; the last two leave conditionIds and weaponTags empty.
    return GuildRow{text(id),     text(label),       text(rule), text(hint), {},
                    ids(moveIds), ids(situationIds), {},         {}};
}

} // namespace

// Links need not run both ways. The "move" row lists "dash", "disengage" and "opportunity", yet
// none of those moves names "move" among its timingIds, so collecting moves from this side and
// from the move table gives different results for it.
const std::vector<GuildRow>& guildTimingRows()
{
    // clang-format off
    static const std::vector<GuildRow> table = {
        //     id          label           rule, hint, moveIds, situationIds
        timing("action",   "Action",
               "Once on your turn you take one action: Attack, Cast, Dash, Disengage, Dodge, Help, Hide, Ready, Search, Use an object, or a class feature that says it takes an action.",
               "Your main choice each turn.",
               "attack, cast, dash, disengage, dodge, help, hide, ready, search, use-object, grapple, shove, escape, stabilize",
               "melee, range, surrounded, ally-down, low-hp"),
        timing("bonus",    "Bonus action",
               "Only if a feature, spell, or trait says “bonus action.” You get at most one bonus action per turn.",
               "Off-hand attacks, Healing Word, Hunter’s Mark, Misty Step, Rage, Cunning Action.",
               "two-weapon, cast, hide, dash, disengage",
               "melee, need-distance, ally-down, hidden"),
        timing("reaction", "Reaction",
               "Once until the start of your next turn, you may react to a trigger: opportunity attack, Shield, Counterspell, or a readied action.",
               "Someone leaves your reach, casts a spell, or hits you.",
               "opportunity, ready, cast",
               "opportunity-trigger, melee, concentrating"),
        timing("move",     "Movement",
               "Break up movement before, between, and after attacks. Standing from prone costs half your speed.",
               "Close to melee, leave a threatened space, or stand up.",
               "dash, disengage, opportunity",
               "need-distance, you-prone, opportunity-trigger, melee"),
    };
    // clang-format on
    return table;
}

} // namespace rurevuru
