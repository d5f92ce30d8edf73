/*
 * Checks the state behind the turn flow dialog without any window. goTo, openGuideAt, setView,
 * choose and press change the view, the step, the pick and its explanation, and walkStep works out
 * from them what the guide shows, down to each button's target. So a test takes turns: change the
 * state, ask for the step again, press one of its buttons. Reading the sheet, building the guild
 * address and writing the chart's save line are checked on their own.
 */
#include "data/json/json_util.h"
#include "features/characters/turn_flow/action_flow_dialog_state.h"
#include "features/characters/turn_flow/chart_view.h"
#include "features/characters/turn_flow/turn_flow_tables.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

SheetData sheetOf(const char* document)
{
    return SheetData(json::parse(QString::fromUtf8(document)));
}

const QString kDash = QStringLiteral("Dash");
const QString kShield = QStringLiteral("Don or doff a shield");

// Dereferences the lookup unchecked, so the label must be one that flowActionByLabel knows.
QString explanationOf(const QString& label)
{
    return flowActionByLabel(label)->explanation;
}

TEST(ActionFlowState, GoToKeepsOrTakesThePickAndOnlyTheOpeningStepsClearIt)
{
    struct Case
    {
        const char* step;
        std::optional<QString> pick;
        std::optional<QString> how;
        std::optional<QString> expectPick;
        std::optional<QString> expectHow;
    };
    const std::optional<QString> none;
    // Pick and explanation are settled separately: "end" is given just an explanation, so
    // Longsword stays while Swing becomes Other. The steps start, actions and attacking drop both,
    // even values passed in the same call, as "actions" with x and y shows. An id that is no step
    // still keeps them.
    const Case cases[] = {
        {"start", none, none, none, none},
        {"actions", QStringLiteral("x"), QStringLiteral("y"), none, none},
        {"attacking", none, none, none, none},
        {"picked", none, none, QStringLiteral("Longsword"), QStringLiteral("Swing")},
        {"weapon-roll", QStringLiteral("Dagger"), none, QStringLiteral("Dagger"), QStringLiteral("Swing")},
        {"end", none, QStringLiteral("Other"), QStringLiteral("Longsword"), QStringLiteral("Other")},
        {"nowhere", none, none, QStringLiteral("Longsword"), QStringLiteral("Swing")},
    };
    for (const Case& c : cases) {
        ActionFlowDialogState state{QString(), SheetData()};
        state.pick = QStringLiteral("Longsword");
        state.how = QStringLiteral("Swing");
        state.goTo(QString::fromLatin1(c.step), c.pick, c.how);
        EXPECT_EQ(state.step, QString::fromLatin1(c.step));
        EXPECT_EQ(state.pick, c.expectPick) << c.step;
        EXPECT_EQ(state.how, c.expectHow) << c.step;
        EXPECT_EQ(state.view, FlowView::chart) << "goTo leaves the view alone";
    }
}

TEST(ActionFlowState, OpeningTheGuideWithAPickBringsItsOwnExplanation)
{
    ActionFlowDialogState state{QString(), SheetData()};
    state.goTo(QStringLiteral("other"), kDash, explanationOf(kDash));

    // The chart's Shield chip: its own explanation, never Dash's.
    state.openGuideAt(QStringLiteral("other"), kShield);
    EXPECT_EQ(state.view, FlowView::guide);
    EXPECT_EQ(state.pick, kShield);
    // openGuideAt is given no explanation; it finds the one that belongs to the label. Had it kept
    // the old one, the guide would describe Dash under the shield's name.
    EXPECT_EQ(state.how, explanationOf(kShield));
    ASSERT_TRUE(state.walkStep().buttons[0].enabled);
    state.press(state.walkStep().buttons[0]);
    EXPECT_EQ(state.step, QStringLiteral("picked"));
    EXPECT_EQ(state.walkStep().heading, QStringLiteral("You used Don or doff a shield"));
    EXPECT_EQ(state.walkStep().text, explanationOf(kShield));

    // A weapon or a spell has no explanation: the earlier one goes.
    state.openGuideAt(QStringLiteral("weapon-adv"), QStringLiteral("Longsword"));
    EXPECT_EQ(state.pick, QStringLiteral("Longsword"));
    EXPECT_EQ(state.how, std::nullopt);

    // Without a pick nothing but the view and step change.
    state.how = QStringLiteral("kept");
    state.openGuideAt(QStringLiteral("start"));
    EXPECT_EQ(state.step, QStringLiteral("start"));
    // goTo("start") clears the pick, but openGuideAt without a pick does not, even for the same
    // step.
    EXPECT_EQ(state.pick, QStringLiteral("Longsword"));
    EXPECT_EQ(state.how, QStringLiteral("kept"));

    // A tab switches the view only.
    state.setView(FlowView::chart);
    state.setView(FlowView::guide);
    EXPECT_EQ(state.step, QStringLiteral("start"));
    EXPECT_EQ(state.pick, QStringLiteral("Longsword"));
}

TEST(ActionFlowState, GuildPathEncodesTheTrimmedUuid)
{
    // Encoding matters for the second uuid: a bare & would end the id and start another parameter,
    // so "a b&c" becomes a%20b%26c. Blank uuids give the path with no id at all.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("abc-1"), QStringLiteral("/characters/action-guild?id=abc-1")},
        {QStringLiteral("  a b&c  "), QStringLiteral("/characters/action-guild?id=a%20b%26c")},
        {QStringLiteral("   "), QStringLiteral("/characters/action-guild")},
        {QString(), QStringLiteral("/characters/action-guild")},
    };
    for (const auto& [uuid, path] : cases) {
        const Location location = ActionFlowDialogState(uuid, SheetData()).guildPath();
        EXPECT_EQ(location.path, QStringLiteral("/characters/action-guild"));
        EXPECT_EQ(location.toString(), path) << uuid.toStdString();
        if (!uuid.trimmed().isEmpty()) {
            EXPECT_EQ(Location::parse(location.toString()).queryValue(QStringLiteral("id")), uuid.trimmed());
        }
    }
}

TEST(ActionFlowState, WeaponsAndSpellsFromTheSheet)
{
    const SheetData sheet = sheetOf(R"({
        "weapons": [{"name": " Longsword "}, {"name": ""}, {"name": "Longsword"}, {"name": 7},
                    {"damage": "1d4"}],
        "spellcasting": {"cantrips": ["Fire Bolt", ""], "spells": ["fire bolt", "Shield"]}
    })");
    ActionFlowDialogState state(QString(), sheet);
    // Of five weapons three remain: names are trimmed, the number 7 is read as text, and the empty
    // and the missing name fall out. Equal names both stay.
    EXPECT_EQ(state.weapons(), (QStringList{"Longsword", "Longsword", "7"}));
    // Spells differ from weapons here: "fire bolt" repeats the cantrip apart from case and is
    // dropped, as is the blank entry, which leaves two.
    EXPECT_EQ(state.spells().size(), 2);
    EXPECT_TRUE(state.spells().value(0).startsWith(QStringLiteral("Fire Bolt")));
    EXPECT_TRUE(state.spells().value(1).startsWith(QStringLiteral("Shield")));
}

TEST(ActionFlowState, WalkThroughButtonsNeedAPickOnlyWhereThereIsSomethingToPick)
{
    ActionFlowDialogState bare{QString(), SheetData()};
    bare.goTo(QStringLiteral("weapon-adv"));
    EXPECT_TRUE(bare.walkStep().buttons[0].enabled) << "no weapons: Roll vs AC at once";
    EXPECT_TRUE(bare.walkStep().contentNote.isEmpty());
    bare.press(bare.walkStep().buttons[0]);
    EXPECT_EQ(bare.walkStep().text, QStringLiteral("Roll d20 + attack bonus and compare to AC."));
    bare.goTo(QStringLiteral("spell-pick"));
    EXPECT_TRUE(bare.walkStep().buttons[0].enabled);
    EXPECT_EQ(bare.walkStep().text,
              QStringLiteral("No cantrips or spells on this sheet yet. Resolve from the spell text."));

    ActionFlowDialogState armed(QString(), sheetOf(R"({"weapons": [{"name": "Longsword"},
                                                                  {"name": "Longsword"}]})"));
    armed.goTo(QStringLiteral("weapon-adv"));
    WalkStep step = armed.walkStep();
    EXPECT_FALSE(step.buttons[0].enabled);
    ASSERT_EQ(step.choices.size(), 2);
    // A choice is remembered by its name alone, so picking the second Longsword marks the first as
    // well.
    armed.choose(step.choices[1]);
    // The local step is a copy from before the choice and still has its button disabled, so it is
    // fetched anew.
    step = armed.walkStep();
    EXPECT_TRUE(step.choices[0].selected && step.choices[1].selected) << "both of the same name";
    armed.press(step.buttons[0]);
    EXPECT_EQ(armed.walkStep().text,
              QStringLiteral("Attacking with Longsword. Roll d20 + attack bonus and compare to AC."));

    // "Use this action" needs a pick and follows it; an unknown pick leads to "picked".
    ActionFlowDialogState other{QString(), SheetData()};
    other.goTo(QStringLiteral("other"));
    EXPECT_FALSE(other.walkStep().buttons[0].enabled);
    other.choose(other.walkStep().choices[0]); // Cast a spell
    // The button's target depends on the pick: "Cast a spell" leads to spell-pick, and a label
    // outside the list, such as "Juggle" below, to picked.
    EXPECT_EQ(other.walkStep().buttons[0].target, QStringLiteral("spell-pick"));
    other.press(other.walkStep().buttons[0]);
    EXPECT_EQ(other.step, QStringLiteral("spell-pick"));
    EXPECT_TRUE(other.walkStep().buttons[0].enabled) << "Cast before any spell is chosen";
    other.goTo(QStringLiteral("other"), QStringLiteral("Juggle"));
    EXPECT_EQ(other.walkStep().buttons[0].target, QStringLiteral("picked"));

    // Dash, used, then back to the remaining actions with the pick cleared.
    other.goTo(QStringLiteral("other"), kDash, explanationOf(kDash));
    EXPECT_EQ(other.walkStep().pickLine, kDash);
    EXPECT_EQ(other.walkStep().howLine, explanationOf(kDash));
    other.press(other.walkStep().buttons[0]);
    EXPECT_EQ(other.walkStep().heading, QStringLiteral("You used Dash"));
    other.press(other.walkStep().buttons[0]);
    EXPECT_EQ(other.step, QStringLiteral("actions"));
    EXPECT_EQ(other.pick, std::nullopt);
}

TEST(ActionFlowState, UnknownStepsEndTheTurn)
{
    for (const char* id : {"end", "nowhere", ""}) {
        ActionFlowDialogState state{QString(), SheetData()};
        // The unknown id stays in the state as it is; it is what walkStep returns that falls back
        // to the closing step.
        state.goTo(QString::fromLatin1(id));
        const WalkStep step = state.walkStep();
        EXPECT_EQ(step.heading, QStringLiteral("Turn over"));
        ASSERT_EQ(step.buttons.size(), 1);
        EXPECT_EQ(step.buttons[0].label, QStringLiteral("Start again"));
    }
    // These totals fail when an action or step is added or removed. The dialog's tests name chart
    // actions by position, so look there too.
    EXPECT_EQ(flowActions().size(), 12u);
    EXPECT_EQ(guideSteps().size(), 13u);
}

TEST(ActionFlowState, SaveLineStatesTheSheetsDcAndAttack)
{
    const QString start = QStringLiteral("Save: target rolls vs DC 8 + proficiency + spellcasting ability");
    // Attack comes first and DC second in the call, the other way round in the text. An attack of
    // zero gets a plus sign.
    EXPECT_EQ(ChartView::saveLine(5, 13), start + QStringLiteral(" (DC 13, attack +5)."));
    EXPECT_EQ(ChartView::saveLine(0, 10), start + QStringLiteral(" (DC 10, attack +0)."));
    EXPECT_EQ(ChartView::saveLine(-1, 7), start + QStringLiteral(" (DC 7, attack -1)."));
    // A DC of 0 drops the whole bracket, even though an attack of 4 was given.
    EXPECT_EQ(ChartView::saveLine(4, 0), start + QStringLiteral("."));
}

} // namespace
} // namespace rurevuru
