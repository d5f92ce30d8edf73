/*
 * Supplies the combat moves as GuildRow values, each naming the turn resources it can use and the
 * situations it suits. Other tables point back at these rows by id, and guildMoveLabel searches
 * them for a label, so the ids here are the shared keys between the tables. The list is built on
 * the first call and handed out by const reference, which keeps row references valid for later
 * callers.
 */
#include "rules/guild_row.h"
#include "rules/guild_table_rows.h"

namespace rurevuru {

namespace {

using guild_table::ids;
using guild_table::text;

// Calls to this name do not collide with std::move: the arguments are plain character pointers,
// which bring no namespace into the lookup, and std is not opened here. All six parameters have
// the same type, so arguments in the wrong order compile without complaint and put the text in the
// wrong field.
GuildRow move(const char* id, const char* label, const char* rule, const char* hint, const char* timingIds,
              const char* situationIds)
{
    // Texts are decoded as UTF-8 because several hold typographic apostrophes, as in "spell’s";
    // the literals must therefore reach the compiler in that encoding. The empty braces fill
    // moveIds, conditionIds and weaponTags, since a move does not link to other moves.
    return GuildRow{text(id), text(label),       text(rule), text(hint), ids(timingIds),
                    {},       ids(situationIds), {},         {}};
}

} // namespace

// For "cast", the timing text "action, bonus, reaction" becomes three ids and the situation text
// becomes five. The timing ids agree with the moveIds of the "action", "bonus" and "reaction"
// timing rows, so a move that gains or loses one of these needs the same change there. Renaming an
// id reaches further: "use-object" is also written in the "action" timing row and in the
// "ally-down" and "low-hp" situations. A link left behind raises no error, because guildMoveLabel
// returns an unknown id as its own label. Ids must also stay unique, since a second row with the
// same id would never be found by that lookup.
const std::vector<GuildRow>& guildMoveRows()
{
    // clang-format off
    static const std::vector<GuildRow> table = {
        //   id             label                  rule, hint, timingIds, situationIds
        move("attack",      "Attack",
             "Roll d20 + attack bonus vs AC. Extra Attack lets you attack more than once with this one action.",
             "You can reach a target and want to deal damage or force a contest.",
             "action", "melee, range, prone-enemy, you-prone, hidden, cover"),
        move("cast",        "Cast a spell",
             "Use the spell’s casting time. Concentration drops if you cast another concentration spell or fail a Con save after damage.",
             "Damage, control, buff, or heal beats a plain weapon swing.",
             "action, bonus, reaction", "range, ally-down, surrounded, concentrating, cover"),
        move("dash",        "Dash",
             "Gain extra movement equal to your speed this turn.",
             "You must close, flee, or reach an ally this turn.",
             "action, bonus", "need-distance, low-hp, outnumbered"),
        move("disengage",   "Disengage",
             "Your movement this turn does not provoke opportunity attacks.",
             "You are in melee and need to leave safely.",
             "action, bonus", "melee, need-distance, surrounded, low-hp, opportunity-trigger"),
        move("dodge",       "Dodge",
             "Attacks against you have disadvantage if you can see the attacker; Dex saves have advantage.",
             "You expect to be hit and cannot safely attack or leave.",
             "action", "surrounded, low-hp, outnumbered, melee"),
        move("help",        "Help",
             "Give an ally advantage on their next check or attack against a creature within 5 feet of you.",
             "An ally’s hit matters more than yours.",
             "action", "melee, ally-down, outnumbered"),
        move("hide",        "Hide",
             "Dexterity (Stealth) vs Wisdom (Perception). You need concealment.",
             "You have cover or darkness and want advantage.",
             "action, bonus", "hidden, cover, range"),
        move("ready",       "Ready",
             "Choose a trigger and an action. When it happens, spend your reaction to do it.",
             "The useful moment is after your turn.",
             "action, reaction", "cover, opportunity-trigger, range"),
        move("search",      "Search",
             "Wisdom (Perception) or Intelligence (Investigation) to find something hidden.",
             "Someone vanished, or you need a hidden lever or trap.",
             "action", "hidden, cover"),
        move("use-object",  "Use an object",
             "Drink a potion, throw oil, pull a lever.",
             "A potion or battlefield object matters more than an attack.",
             "action", "ally-down, low-hp"),
        move("grapple",     "Grapple",
             "Athletics vs Athletics or Acrobatics. Target’s speed becomes 0.",
             "Stop a runner or set up an ally.",
             "action", "melee, need-distance, you-prone"),
        move("shove",       "Shove",
             "Knock prone or push 5 feet with Athletics vs Athletics or Acrobatics.",
             "Create advantage or shove off a ledge.",
             "action", "melee, prone-enemy, need-distance"),
        move("escape",      "Escape a grapple",
             "Athletics or Acrobatics vs the grappler’s Athletics.",
             "You are grappled and need to move freely.",
             "action", "grappled, you-prone"),
        move("stabilize",   "Stabilize",
             "Medicine DC 10, or a healer’s kit. Stable creatures stop death saves.",
             "An ally is dying and you cannot heal them.",
             "action", "ally-down"),
        move("opportunity", "Opportunity attack",
             "When a creature leaves your reach, spend your reaction for one melee attack.",
             "An enemy walks away without Disengaging.",
             "reaction", "opportunity-trigger, melee"),
        move("two-weapon",  "Two-weapon fighting",
             "After Attack with a light melee weapon, bonus action attack with another light melee weapon.",
             "You are dual-wielding light weapons.",
             "bonus", "melee"),
    };
    // clang-format on
    return table;
}

} // namespace rurevuru
