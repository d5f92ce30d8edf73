/*
 * Opens the turn flow dialog from a character sheet page and drives it by mouse, finding widgets
 * by object name and comparing what they show with the dialog's own state. The dialog has a chart
 * and a step-by-step guide that share one step and one pick, so the tests move between the tabs
 * and check that a tap in the chart lands in the guide. Two parts need no dialog: the panel
 * placement is computed from a window size, and a chart without data is built on its own.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "support/ui/screen_fixture.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/turn_flow/action_flow_dialog.h"
#include "features/characters/turn_flow/chart_col.h"
#include "features/characters/turn_flow/chart_view.h"
#include "features/characters/turn_flow/choice_tile.h"
#include "features/characters/turn_flow/flow_node.h"
#include "features/characters/turn_flow/guide_btn.h"
#include "features/characters/turn_flow/guide_step.h"
#include "features/characters/turn_flow/guild_link_line.h"
#include "features/characters/turn_flow/view_tabs.h"
#include "state/router_state.h"
#include "state/state_container.h"
#include "theme/text_label.h"
#include "widgets/overlay_host.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rurevuru {
namespace {

class ActionFlowDialogTest : public test::SheetScreenFixture
{
protected:
    // Signs in and stores the sheet before opening its page, because the dialog is asked for
    // through that page. The dialog is looked up after settle(), and callers check the result for
    // null before they use it.
    ActionFlowDialog* openFlow(const char* document)
    {
        startSignedIn();
        m_uuid = createSheet(Json::parse(document));
        CharacterSheetScreen* page = openSheet(m_uuid);
        page->showActionsFlow();
        settle();
        return get<ActionFlowDialog>(QStringLiteral("actionFlowDialog"));
    }

    QString heading() const { return get<TextLabel>(QStringLiteral("guideHeading"))->text(); }
    GuideBtn* button(int index) const { return get<GuideBtn>(QStringLiteral("guideButton-%1").arg(index)); }
    // The index counts the buttons of the current step, so after a press the same number names a
    // different button. The tests wrap the result in ASSERT_TRUE to stop at the first step that
    // goes wrong.
    bool press(int index) { return click(QStringLiteral("guideButton-%1").arg(index)); }
    ChoiceTile* tile(int index) const { return get<ChoiceTile>(QStringLiteral("guideChoice-%1").arg(index)); }

    void clickOutside()
    {
        OverlayLayer* layer = overlay();
        ASSERT_NE(layer, nullptr);
        // The panel begins 5 % of the window's height from the top, 45 pixels in a window 900
        // high, so a point 3 pixels down lies on the layer above it even where the panel fills the
        // width.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
        settle();
    }

    QString m_uuid;
};

// Level 3 gives proficiency +2 and Intelligence 16 gives +3, hence attack 2 + 3 = +5 and DC 8 + 2
// + 3 = 13. The order counts too: Dagger is weapon 1, and Shield is spell 1 because the cantrip
// comes first.
constexpr const char* kArmed = R"({"overview": {"name": "Mira", "classes": [{"name": "Wizard", "level": 3}]},
    "abilities": {"int": 16},
    "weapons": [{"name": "Longsword"}, {"name": "Dagger"}],
    "spellcasting": {"ability": "int", "cantrips": ["Fire Bolt"], "spells": ["Shield"]}})";

TEST_F(ActionFlowDialogTest, WalksThroughATurnByClicks)
{
    ActionFlowDialog* dialog = openFlow(kArmed);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->chart()->isVisible());
    EXPECT_FALSE(dialog->guide()->isVisible());

    ASSERT_TRUE(click(QStringLiteral("flowGuideTab")));
    EXPECT_TRUE(dialog->guide()->isVisible());
    EXPECT_EQ(heading(), QStringLiteral("Move now, or hold it"));
    ASSERT_TRUE(press(0)); // I still have an action
    ASSERT_TRUE(press(0)); // Yes
    EXPECT_EQ(heading(), QStringLiteral("Are you attacking?"));
    ASSERT_TRUE(press(0)); // Yes—attack
    ASSERT_TRUE(press(0)); // Weapon
    EXPECT_EQ(heading(), QStringLiteral("Do you have advantage?"));
    EXPECT_FALSE(button(0)->isEnabled()) << "a weapon first";
    EXPECT_TRUE(button(0)->isPrimary());
    EXPECT_FALSE(button(1)->isPrimary());
    ASSERT_TRUE(test::click(tile(0)));
    EXPECT_TRUE(tile(0)->isSelected());
    EXPECT_TRUE(button(0)->isEnabled());
    ASSERT_TRUE(press(0));
    EXPECT_EQ(get<TextLabel>(QStringLiteral("guideText"))->text(),
              QStringLiteral("Attacking with Longsword. Roll d20 + attack bonus and compare to AC."));

    // The tabs switch the view and keep the step and pick.
    ASSERT_TRUE(click(QStringLiteral("flowChartTab")));
    EXPECT_TRUE(dialog->chart()->isVisible());
    ASSERT_TRUE(click(QStringLiteral("flowGuideTab")));
    EXPECT_EQ(dialog->state().step, QStringLiteral("weapon-roll"));
    EXPECT_EQ(dialog->state().pick, QStringLiteral("Longsword"));

    ASSERT_TRUE(press(1)); // Miss
    EXPECT_EQ(heading(), QStringLiteral("The attack misses"));
    ASSERT_TRUE(press(1)); // End turn
    EXPECT_EQ(heading(), QStringLiteral("Turn over"));
    EXPECT_EQ(dialog->guide()->buttons().size(), 1);
}

TEST_F(ActionFlowDialogTest, ChartTapsOpenTheWalkThroughAtTheirStep)
{
    ActionFlowDialog* dialog = openFlow(kArmed);
    ASSERT_NE(dialog, nullptr);
    struct Tap
    {
        const char* name;
        const char* step;
        // An empty pick means that the pick is not compared, not that it must be empty: the dialog
        // is reused for all taps, so one from an earlier tap may still be there.
        std::optional<QString> pick;
    };
    // Actions, weapons and spells are numbered from 0. Of the actions here, "Cast a spell" leads
    // straight to spell-pick, while Dash and the shield open "other" with their label as the pick.
    const Tap taps[] = {
        {"chartStart", "start", std::nullopt},
        {"chartActions", "actions", std::nullopt},
        {"chartEnd", "end", std::nullopt},
        {"chartChooseOne", "other", std::nullopt},
        {"chartAction-0", "spell-pick", QStringLiteral("Cast a spell")},
        {"chartAction-1", "other", QStringLiteral("Dash")},
        {"chartAction-10", "other", QStringLiteral("Don or doff a shield")},
        {"chartWeapon-1", "weapon-adv", QStringLiteral("Dagger")},
        {"chartToHit", "weapon-roll", std::nullopt},
        {"chartMiss", "weapon-miss", std::nullopt},
        {"chartHit", "weapon-hit", std::nullopt},
        {"chartSpell-1", "spell-pick", QStringLiteral("Shield")},
        {"chartSpellEffect", "spell-hit", std::nullopt},
    };
    for (const Tap& tap : taps) {
        // Each tap ends in the guide, so the chart must be brought back before the next one can be
        // clicked.
        ASSERT_TRUE(click(QStringLiteral("flowChartTab")));
        ASSERT_TRUE(click(QString::fromLatin1(tap.name))) << tap.name;
        EXPECT_EQ(dialog->state().view, FlowView::guide) << tap.name;
        EXPECT_EQ(dialog->state().step, QString::fromLatin1(tap.step)) << tap.name;
        if (tap.pick) {
            EXPECT_EQ(dialog->state().pick, tap.pick) << tap.name;
        }
    }
    // After Dash, the Shield chip shows the shield with its own explanation.
    ASSERT_TRUE(click(QStringLiteral("flowChartTab")));
    ASSERT_TRUE(click(QStringLiteral("chartAction-1")));
    ASSERT_TRUE(click(QStringLiteral("flowChartTab")));
    ASSERT_TRUE(click(QStringLiteral("chartAction-10")));
    EXPECT_TRUE(tile(10)->isSelected());
    EXPECT_FALSE(tile(1)->isSelected());
    EXPECT_EQ(get<TextLabel>(QStringLiteral("guidePick"))->text(), QStringLiteral("Don or doff a shield"));
    EXPECT_EQ(get<TextLabel>(QStringLiteral("guideHow"))->text(),
              QStringLiteral("Equipping or unequipping a shield takes an action."));
    ASSERT_TRUE(button(0)->isEnabled());
    ASSERT_TRUE(press(0));
    EXPECT_EQ(heading(), QStringLiteral("You used Don or doff a shield"));
    EXPECT_EQ(get<TextLabel>(QStringLiteral("guideText"))->text(),
              QStringLiteral("Equipping or unequipping a shield takes an action."));
}

TEST_F(ActionFlowDialogTest, ChartShowsTheSheetAndStacksBelow800)
{
    ActionFlowDialog* dialog = openFlow(kArmed);
    ASSERT_NE(dialog, nullptr);
    const SheetData& sheet = dialog->state().sheet();
    EXPECT_EQ(get<TextLabel>(QStringLiteral("chartSaveLine"))->text(),
              ChartView::saveLine(sheet.spellAtk(), sheet.spellDc()));
    // The comparison above ties the label to saveLine(); this one pins the numbers, so a mistake
    // in the sheet's own sums would show here.
    EXPECT_TRUE(get<TextLabel>(QStringLiteral("chartSaveLine"))
                    ->text()
                    .endsWith(QStringLiteral("(DC 13, attack +5).")));

    ChartView bare({}, {}, 0, 0, [](const QString&, const std::optional<QString>&) {});
    // Shown before resizing, because Qt holds back a hidden widget's resize event until it is
    // shown.
    bare.show();
    bare.resize(799, 900);
    EXPECT_FALSE(bare.columnsSideBySide());
    bare.resize(800, 900);
    EXPECT_TRUE(bare.columnsSideBySide());
    bare.resize(799, 900);
    EXPECT_FALSE(bare.columnsSideBySide());
    QStringList texts;
    for (TextLabel* label : bare.findChildren<TextLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("No weapons on this sheet yet.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("No cantrips or spells on this sheet yet.")));
}

TEST_F(ActionFlowDialogTest, FrameSizeLinkAndOutsideClick)
{
    // The window's width between 320 and 980, with no margin of its own, and 90 % of its height.
    const struct
    {
        QSize window;
        // Traced for 1440 x 900: the width is capped at 980, left is (1440 - 980) / 2 = 230, the
        // height 900 * 0.9 = 810 and the top (900 - 810) / 2 = 45. For 1400 x 878 the height 790.2
        // drops to 790. The windows 900 wide and less give the panel their full width, so left is
        // 0.
        QRect panel;
    } sizes[] = {
        {{1440, 900}, {230, 45, 980, 810}}, {{1400, 878}, {210, 44, 980, 790}},
        {{1044, 800}, {32, 40, 980, 720}},  {{900, 700}, {0, 35, 900, 630}},
        {{700, 800}, {0, 40, 700, 720}},    {{360, 640}, {0, 32, 360, 576}},
    };
    for (const auto& size : sizes)
        EXPECT_EQ(ActionFlowDialog::placementIn(size.window), size.panel) << size.window.width();

    ActionFlowDialog* dialog = openFlow(kArmed);
    ASSERT_NE(dialog, nullptr);
    clickOutside();
    EXPECT_EQ(overlay(), nullptr);

    // The outside click closed the dialog, so the pointer from openFlow is left alone and a new
    // dialog is opened from the page underneath.
    auto* page = qobject_cast<CharacterSheetScreen*>(currentPage());
    ASSERT_NE(page, nullptr);
    page->showActionsFlow();
    settle();
    GuildLinkLine* link = get<GuildLinkLine>(QStringLiteral("actionFlowGuildLink"));
    ASSERT_NE(link, nullptr);
    // Aimed at linkRect(), which may be smaller than the widget. Following the link both closes
    // the overlay and carries the sheet's uuid into the address.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->linkRect().center());
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(state().read(routerProvider).location().toString(),
              QStringLiteral("/characters/action-guild?id=") + m_uuid);
}

TEST_F(ActionFlowDialogTest, Gallery)
{
    ActionFlowDialog* dialog = openFlow(kArmed);
    ASSERT_NE(dialog, nullptr);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        // 1000 gives a panel 980 wide and 700 one of 700, on either side of the 800 at which the
        // chart changes its columns.
        for (const int width : {1000, 700}) {
            resizeWindow(width, 900);
            // The previous round of the theme loop ended in the guide, so the chart is set again
            // here.
            dialog->setView(FlowView::chart);
            settle();
            grab(QStringLiteral("turn_flow_chart_%1_%2").arg(width).arg(theme));
        }
        resizeWindow(1000, 900);
        dialog->openGuideAt(QStringLiteral("other"), QStringLiteral("Dash"));
        settle();
        grab(QStringLiteral("turn_flow_other_picked_%1").arg(theme));
        auto* scroll = get<QScrollArea>(QStringLiteral("actionFlowScroll"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle();
        grab(QStringLiteral("turn_flow_other_picked_end_%1").arg(theme));
        // Back to the top, so that the weapon picture does not start from the old scroll position.
        scroll->verticalScrollBar()->setValue(0);
        dialog->openGuideAt(QStringLiteral("weapon-adv"), QStringLiteral("Longsword"));
        settle();
        grab(QStringLiteral("turn_flow_weapon_%1").arg(theme));
    }
}

} // namespace
} // namespace rurevuru
