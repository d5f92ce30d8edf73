/*
 * Holds a turn's walk-through as data: a list of steps whose buttons name the step they lead to by
 * id, and the list of actions that one of those steps offers. Each table is built on its first use
 * and then shared, so references and pointers into it stay valid while the program runs. Steps are
 * tied together by string alone: a renamed id has to be changed in each button that targets it, or
 * guideStep answers with the last step instead.
 */
#include "features/characters/turn_flow/turn_flow_tables.h"

#include "theme/app_tokens.h"

namespace rurevuru {

namespace {

// The tables hold curly apostrophes and long dashes, so their literals have to reach this as UTF-8
// bytes.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A label and its chip differ in one row only: "Don or doff a shield" has the short chip "Shield".
// "Cast a spell" is the one action that goes on to "spell-pick"; the others end at "picked".
std::vector<FlowAction> makeActions()
{
    // label, explanation, next step, chip
    const char* rows[][4] = {
        {"Cast a spell",
         "Most spells cost 1 action. Bonus-action and reaction spells are separate. Then pick a spell from "
         "this "
         "sheet.",
         "spell-pick", "Cast a spell"},
        {"Dash",
         "Gain extra movement equal to your speed for this turn. Opportunity attacks still apply unless you "
         "also "
         "Disengage.",
         "picked", "Dash"},
        {"Disengage", "Your movement this turn doesn’t provoke opportunity attacks.", "picked", "Disengage"},
        {"Dodge",
         "Until the start of your next turn, attack rolls against you have disadvantage if you can see the "
         "attacker, and you make Dexterity saving throws with advantage.",
         "picked", "Dodge"},
        {"Escape",
         "Use your action to escape a grapple. Roll Strength (Athletics) or Dexterity (Acrobatics) contested "
         "by "
         "the grappler’s Strength (Athletics).",
         "picked", "Escape"},
        {"Help",
         "An ally gets advantage on the next ability check it makes before your next turn, or on the next "
         "attack "
         "against a creature within 5 feet of you.",
         "picked", "Help"},
        {"Hide", "Make a Dexterity (Stealth) check. You need cover or concealment.", "picked", "Hide"},
        {"Search",
         "Devote your action to looking. The DM usually calls for a Wisdom (Perception) or Intelligence "
         "(Investigation) check.",
         "picked", "Search"},
        {"Ready",
         "Choose a trigger and an action (including a spell). When the trigger happens, you can use your "
         "reaction "
         "to take that action.",
         "picked", "Ready"},
        {"Use an object", "Interact with a second object or use an item that takes an action.", "picked",
         "Use an object"},
        {"Don or doff a shield", "Equipping or unequipping a shield takes an action.", "picked", "Shield"},
        {"Class feature",
         "Use a class, race, feat, or magic-item feature that costs an action. Follow that feature’s text.",
         "picked", "Class feature"},
    };
    std::vector<FlowAction> actions;
    // The four columns are matched to FlowAction's members by position. All are strings, so a
    // swapped pair would still compile and show up only as wrong text.
    for (const auto& row : rows)
        actions.push_back({text(row[0]), text(row[1]), text(row[2]), text(row[3])});
    return actions;
}

using B = GuideButtonEntry;
using E = GuideEnable;

// Builds the steps as a graph with a loop in it. A weapon attack runs start, actions, attacking,
// weapon-or-spell, weapon-adv, weapon-roll, then weapon-hit or weapon-miss, and from there back to
// actions or on to end.
std::vector<GuideStepEntry> makeSteps()
{
    // These two buttons are shared by several steps. Both leave keepsPick false, so the pick is
    // not taken along when the turn loops or ends.
    const B anotherAttack{text("Another attack or action?"), QStringLiteral("actions")};
    const B endTurn{text("End turn"), QStringLiteral("end")};
    std::vector<GuideStepEntry> steps;
    // The named initialisers must keep the order in which GuideStepEntry declares its members; a
    // member left out takes its default, such as no content or an empty text.
    steps.push_back(
        {.id = QStringLiteral("start"),
         .badge = text("Start of turn"),
         .kind = NodeKind::move,
         .heading = text("Move now, or hold it"),
         .text = text("You can move before or after your action, or split movement around attacks. "
                      "Opportunity attacks trigger if you leave a foe’s reach without Disengaging."),
         .buttons = {B{text("I still have an action"), QStringLiteral("actions")},
                     B{text("I’m done"), QStringLiteral("end")}}});
    // The hub of the loop: "Another attack or action?", "Done—check remaining actions" and both
    // "Back" buttons return here.
    steps.push_back(
        {.id = QStringLiteral("actions"),
         .badge = text("Action economy"),
         .kind = NodeKind::move,
         .heading = text("Do you still have an action?"),
         .text = text("Your action, Extra Attack, or another attack from this action. Bonus actions "
                      "and reactions are separate."),
         .buttons = {B{text("Yes"), QStringLiteral("attacking")},
                     B{text("No—end turn"), QStringLiteral("end")}}});
    steps.push_back({.id = QStringLiteral("attacking"),
                     .badge = text("Choose"),
                     .kind = NodeKind::move,
                     .heading = text("Are you attacking?"),
                     .buttons = {B{text("Yes—attack"), QStringLiteral("weapon-or-spell")},
                                 B{text("No—other action"), QStringLiteral("other")}}});
    // The first button has no target of its own, so the picked action's next step decides: Dash
    // leads to "picked", "Cast a spell" to "spell-pick". It needs a pick for that, hence withPick.
    steps.push_back({.id = QStringLiteral("other"),
                     .badge = text("Other actions"),
                     .kind = NodeKind::action,
                     .heading = text("Choose one"),
                     .text = text("Select the action you are taking this turn."),
                     .content = GuideContent::actions,
                     .buttons = {B{text("Use this action"), QString(), E::withPick, true}, endTurn}});
    // With Dodge picked the heading reads "You used Dodge". No text is given, because the action's
    // explanation takes its place.
    steps.push_back(
        {.id = QStringLiteral("picked"),
         .badge = text("Action used"),
         .kind = NodeKind::action,
         .heading = text("You used this action"),
         .headingWithPick = text("You used %1"),
         .textIsExplanation = true,
         .buttons = {B{text("Done—check remaining actions"), QStringLiteral("actions")}, endTurn}});
    steps.push_back({.id = QStringLiteral("weapon-or-spell"),
                     .badge = text("Attack"),
                     .kind = NodeKind::weapon,
                     .heading = text("Weapon or spell?"),
                     .buttons = {B{text("Weapon"), QStringLiteral("weapon-adv")},
                                 B{text("Spell"), QStringLiteral("spell-pick")}}});
    // A sheet without weapons may go on without a pick, which is why the next step has a text for
    // both cases.
    steps.push_back(
        {.id = QStringLiteral("weapon-adv"),
         .badge = text("Weapon attack"),
         .kind = NodeKind::weapon,
         .heading = text("Do you have advantage?"),
         .text = text("Advantage: roll two d20s and keep the higher. Disadvantage: keep the lower. "
                      "Then add your attack bonus."),
         .content = GuideContent::weapons,
         .buttons = {B{text("Roll vs AC"), QStringLiteral("weapon-roll"), E::withPickOrNoWeapons, true},
                     B{text("Back"), QStringLiteral("actions")}}});
    // With a pick named Longbow the text opens "Attacking with Longbow."; without one the plain
    // text stands.
    steps.push_back({.id = QStringLiteral("weapon-roll"),
                     .badge = text("To hit"),
                     .kind = NodeKind::weapon,
                     .heading = text("Is your total higher than the target’s AC?"),
                     .text = text("Roll d20 + attack bonus and compare to AC."),
                     .textWithPick = text("Attacking with %1. Roll d20 + attack bonus and compare to AC."),
                     .buttons = {B{text("Hit"), QStringLiteral("weapon-hit")},
                                 B{text("Miss"), QStringLiteral("weapon-miss")}}});
    steps.push_back({.id = QStringLiteral("weapon-hit"),
                     .badge = text("Hit"),
                     .kind = NodeKind::weapon,
                     .heading = text("Calculate damage"),
                     .text = text("Roll weapon damage dice + STR (melee) or DEX (ranged / finesse). Apply "
                                  "resistances after."),
                     .buttons = {anotherAttack, endTurn}});
    // A miss has the kind, and so the colour, of the end of the turn, though its first button
    // carries the turn on.
    steps.push_back(
        {.id = QStringLiteral("weapon-miss"),
         .badge = text("Miss"),
         .kind = NodeKind::end,
         .heading = text("The attack misses"),
         .text = text("No damage. If you have Extra Attack, you can still make another attack as part "
                      "of this action."),
         .buttons = {anotherAttack, endTurn}});
    // Reached from "weapon-or-spell" and from the action "Cast a spell". On a sheet without spells
    // textWhenNothing is the text, and "Cast" can still be pressed.
    steps.push_back(
        {.id = QStringLiteral("spell-pick"),
         .badge = text("Spell"),
         .kind = NodeKind::spell,
         .heading = text("Choose a spell"),
         .text = text("Select a cantrip or spell from this sheet."),
         .textWhenNothing = text("No cantrips or spells on this sheet yet. Resolve from the spell text."),
         .content = GuideContent::spells,
         .buttons = {B{text("Cast"), QStringLiteral("spell-hit"), E::withPickOrNoSpells, true},
                     B{text("Back"), QStringLiteral("actions")}}});
    steps.push_back(
        {.id = QStringLiteral("spell-hit"),
         .badge = text("Spell effect"),
         .kind = NodeKind::spell,
         .heading = text("Apply the spell’s effect"),
         .headingWithPick = text("Cast %1"),
         .text = text("Attack: d20 + spell attack bonus vs AC. Save: target rolls vs your spell save "
                      "DC. Then apply the spell’s effect."),
         .buttons = {anotherAttack, endTurn}});
    // Must stay the last step pushed: guideStep returns the back of the list for an id it does not
    // find, so a step added below would become that fallback.
    steps.push_back(
        {.id = QStringLiteral("end"),
         .badge = text("End of turn"),
         .kind = NodeKind::end,
         .heading = text("Turn over"),
         .text = text("You can still use leftover movement, a bonus action, and your reaction before "
                      "you fully end."),
         .buttons = {B{text("Start again"), QStringLiteral("start")}}});
    return steps;
}

} // namespace

const std::vector<FlowAction>& flowActions()
{
    // Built once, on the first call; the vector is not changed afterwards, so the pointers
    // flowActionByLabel returns stay good.
    static const std::vector<FlowAction> actions = makeActions();
    return actions;
}

// Compares whole labels, case included, and not chips: "Don or doff a shield" is found, while
// "Shield" and "dash" give null.
const FlowAction* flowActionByLabel(const QString& label)
{
    for (const FlowAction& action : flowActions()) {
        if (action.label == label)
            return &action;
    }
    return nullptr;
}

const std::vector<GuideStepEntry>& guideSteps()
{
    static const std::vector<GuideStepEntry> steps = makeSteps();
    return steps;
}

// A button's empty target matches no id and would land on the end of the turn, so the caller has
// to put the picked action's next step in its place first.
const GuideStepEntry& guideStep(const QString& id)
{
    const std::vector<GuideStepEntry>& steps = guideSteps();
    for (const GuideStepEntry& step : steps) {
        if (step.id == id)
            return step;
    }
    return steps.back();
}

// The muted colour counts for the end kind alone; the other kinds have fixed colours.
QColor nodeColor(NodeKind kind, const QColor& muted)
{
    switch (kind) {
    case NodeKind::start:
        // QColor takes no alpha from a number like this, so the leading FF has no effect and the
        // colour is opaque.
        return QColor(0xFF8B5A2Bu);
    case NodeKind::move:
        return QColor(0xFF6B5335u);
    case NodeKind::action:
        return QColor(0xFF3D6B4Au);
    case NodeKind::weapon:
        return QColor(0xFF8A7340u);
    case NodeKind::spell:
        return QColor(0xFF3D4F6Bu);
    // Leaves the switch for the blend below. With no default label, a compiler that warns about
    // unhandled enum values can point out a kind added later.
    case NodeKind::end:
        break;
    }
    // 45 % of the red laid over the muted colour.
    return lerpColor(muted, QColor(0xFFB91C1Cu), 0.45);
}

} // namespace rurevuru
