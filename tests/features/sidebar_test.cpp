/*
 * Runs the signed-in shell and checks the sidebar through its real widgets, the router's location
 * and the state providers. At 1440 wide the tests use the desktop shell's sidebar, at 800 the
 * mobile shell's drawer. Rows are looked up by key, clicked or hovered, and the result is read
 * back from the row, the location or a provider. The collapsed flag starts a width animation, so a
 * test has to finish or step that animation before it relies on the form of the rows.
 */
#include "shell_test_support.h"

#include "data/store/app_database.h"
#include "features/characters/creator/character_creator_screen.h"
#include "features/shell/app_shell.h"
#include "features/shell/app_sidebar.h"
#include "features/shell/collapsible_nav.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/mobile_shell.h"
#include "features/shell/nav_link.h"
#include "features/shell/nav_row_list.h"
#include "features/shell/profile_dropdown_panel.h"
#include "features/shell/profile_footer.h"
#include "state/catalog_providers.h"
#include "state/preference_providers.h"
#include "state/router_state.h"
#include "state/session_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <QToolTip>
#include <QVariantAnimation>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

class SidebarTest : public test::ShellFixture
{
protected:
    // Finishing the animations here gives each test that calls this a sidebar at rest to start
    // from.
    void startWide()
    {
        startSignedIn();
        resizeWindow(1440, 900);
        test::finishAnimations(&window());
    }
    AppSidebar* sidebar() const { return shell().desktopShell()->sidebar(); }
    // Rows carry the object name "nav:" plus their key, so "srd/gear" is found as "nav:srd/gear".
    // The result is null when no such row exists or when it is not a T, which is how a test can
    // tell that a row is gone.
    template <typename T = QWidget> T* row(const QString& key) const
    {
        return sidebar()->findChild<T*>(QStringLiteral("nav:") + key);
    }
    // Only for keys of a collapsible group that is present: the lookup is dereferenced without a
    // check.
    NavLink* header(const QString& key) const { return row<CollapsibleNav>(key)->header(); }
    QString location() const { return state().read(routerProvider).location().toString(); }
    // Goes through the stored preference, as the shell itself reads it, and then runs the width
    // animation to its end. The narrow or wide form is settled when this returns.
    void collapse(bool collapsed)
    {
        state().read(sidebarCollapsedProvider).setCollapsed(collapsed);
        settle();
        test::finishAnimations(&window());
    }
    // Delivers the enter event straight to the widget, so no real pointer has to move. The event
    // needs the same point three times: in the widget, in its window and on the screen.
    void hover(QWidget* widget)
    {
        const QPointF centre = QRectF(widget->rect()).center();
        QEnterEvent enter(centre, widget->mapTo(widget->window(), centre), widget->mapToGlobal(centre));
        QApplication::sendEvent(widget, &enter);
    }
};

TEST_F(SidebarTest, ContentFormFollowsTheWidthDuringTheAnimation)
{
    startWide();
    EXPECT_FALSE(sidebar()->isNarrow());
    // Not done through collapse(), which would run the animation to its end before it could be
    // stepped.
    state().read(sidebarCollapsedProvider).setCollapsed(true);
    settle();
    auto* animation = sidebar()->findChild<QVariantAnimation*>(QStringLiteral("sidebarWidthAnimation"));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), AppSidebar::kAnimationMs);
    // Paused, the animation moves only by setCurrentTime, so each width below belongs to a known
    // time and not to the speed of the machine.
    animation->pause();
    bool sawWideWhileShrinking = false;
    for (int t = 0; t <= AppSidebar::kAnimationMs; t += 10) {
        animation->setCurrentTime(t);
        settle();
        const int width = sidebar()->width();
        // The form is tied to the width at that moment: one pixel under kNarrowBelow is narrow,
        // kNarrowBelow itself is still wide.
        EXPECT_EQ(sidebar()->isNarrow(), width < AppSidebar::kNarrowBelow) << "at " << t << " ms, " << width;
        // Remembers whether there was a step where the sidebar had begun to shrink but still
        // showed its wide form. Without such a step the loop would also pass for a sidebar that
        // switches as soon as the flag is set.
        sawWideWhileShrinking =
            sawWideWhileShrinking || (width < AppSidebar::kWidth && !sidebar()->isNarrow());
        // In the narrow form the caption may be missing or merely hidden; both count as not shown.
        EXPECT_EQ(row(QStringLiteral("caption:0")) != nullptr &&
                      row(QStringLiteral("caption:0"))->isVisible(),
                  !sidebar()->isNarrow());
    }
    EXPECT_TRUE(sawWideWhileShrinking) << "the flag alone does not switch the form";
    EXPECT_EQ(sidebar()->width(), AppSidebar::kCollapsedWidth);
    EXPECT_TRUE(sidebar()->footer()->isCollapsed());
    EXPECT_EQ(row<NavLink>("reference")->countText(), QString()) << "no counts in the narrow form";

    collapse(false);
    EXPECT_FALSE(sidebar()->isNarrow());
    EXPECT_EQ(row<NavLink>("reference")->countText(),
              countFmt(state().read(catalogCountsProvider).get().all));
    // Pins the thousands separator, since the comparisons above use countFmt on both sides and
    // would not notice a change in it.
    EXPECT_EQ(countFmt(1234), "1,234");
}

TEST_F(SidebarTest, CountsTheCatalogWithoutLoadingItsList)
{
    startWide();
    // Taken as a baseline, so the test does not depend on how many entries the catalog starts
    // with.
    const int before = state().read(catalogCountsProvider).get().all;
    EXPECT_EQ(row<NavLink>("reference")->countText(), countFmt(before));
    db().addHomebrew(QStringLiteral("{}"), QStringLiteral("item"), QStringLiteral("Rope"));
    settle();
    EXPECT_EQ(row<NavLink>("reference")->countText(), countFmt(before + 1));
    // The whole catalog, sorted by name, is the reference page's list: a start that shows
    // only its counts has no need of it.
    EXPECT_FALSE(state().contains(catalogProvider(CatalogQuery{std::nullopt, QString()})));
}

TEST_F(SidebarTest, GroupsOpenByThemselvesAndCloseOnlyByATap)
{
    startWide();
    auto* experimental = row<CollapsibleNav>("experimental");
    auto* homebrew = row<CollapsibleNav>("homebrew");
    ASSERT_NE(experimental, nullptr);
    // Closed at first because the start page lies outside the group; going to the builder, a child
    // of it, opens it.
    EXPECT_FALSE(experimental->isOpen());
    go(QStringLiteral("/characters/builder"));
    EXPECT_TRUE(experimental->isOpen());
    EXPECT_TRUE(experimental->children()->isVisible());
    EXPECT_FALSE(experimental->header()->fields().active) << "a header is never highlighted";
    EXPECT_TRUE(row<NavLink>("builder")->fields().active);
    go(QStringLiteral("/"));
    EXPECT_TRUE(experimental->isOpen()) << "leaving does not close it";

    // A data change rebuilds every row in place: the same widgets, the same open groups.
    ASSERT_TRUE(test::click(homebrew->header()));
    EXPECT_TRUE(homebrew->isOpen());
    ASSERT_TRUE(test::click(experimental->header()));
    EXPECT_FALSE(experimental->isOpen());
    // One homebrew weapon has to show up twice: as 1 on homebrew/gear/weapons and as 1 on the
    // homebrew header above it.
    state()
        .read(databaseProvider)
        .get()
        .addHomebrew(QStringLiteral(R"({"category":"weapon"})"), QStringLiteral("item"),
                     QStringLiteral("Rope dart"));
    ASSERT_TRUE(waitUntil([this] { return row<NavLink>("homebrew/gear/weapons")->fields().count == 1; }));
    // Compares widget pointers: a row that was deleted and made again would fail here even if it
    // looked the same.
    EXPECT_EQ(row<CollapsibleNav>("homebrew"), homebrew);
    EXPECT_EQ(row<CollapsibleNav>("experimental"), experimental);
    EXPECT_TRUE(homebrew->isOpen());
    EXPECT_FALSE(experimental->isOpen());
    EXPECT_EQ(homebrew->header()->countText(), QStringLiteral("1"));
    EXPECT_EQ(row<NavLink>("homebrew/gear/weapons")->countText(), "1");

    // Going there opens the tree and the group by themselves.
    go(QStringLiteral("/reference?filter=srd&kind=spell&category=leveled"));
    EXPECT_TRUE(row<CollapsibleNav>("srd")->isOpen());
    EXPECT_TRUE(row<CollapsibleNav>("srd/magic")->isOpen());
    EXPECT_FALSE(row<CollapsibleNav>("srd/gear")->isOpen());
    // The route above opened only srd and srd/magic, so the gear group needs a tap before its
    // weapons row can be clicked.
    ASSERT_TRUE(test::click(header("srd/gear")));
    ASSERT_TRUE(test::click(row<NavLink>("srd/gear/weapons")));
    EXPECT_EQ(location(), "/reference?filter=srd&kind=item&category=weapon");
    EXPECT_TRUE(row<CollapsibleNav>("srd/gear")->isOpen());
}

TEST_F(SidebarTest, NarrowHeadersNavigateAndTooltipsWaitPerRow)
{
    startWide();
    collapse(true);
    ASSERT_TRUE(sidebar()->isNarrow());
    // Once the sidebar has settled in the narrow form the caption row no longer exists at all.
    EXPECT_EQ(row("caption:0"), nullptr);
    // In the narrow form a click on a group's header goes to a page instead of opening the group:
    // experimental leads to the builder, homebrew and srd to the reference page with their filter.
    ASSERT_TRUE(test::click(header("experimental")));
    EXPECT_EQ(location(), "/characters/builder");
    EXPECT_FALSE(row<CollapsibleNav>("experimental")->children()->isVisible()) << "only the header shows";
    ASSERT_TRUE(test::click(header("homebrew")));
    EXPECT_EQ(location(), "/reference?filter=homebrew");
    ASSERT_TRUE(test::click(header("srd")));
    EXPECT_EQ(location(), "/reference?filter=srd");
    ASSERT_TRUE(test::click(row<NavLink>("calendar")));
    EXPECT_EQ(location(), "/calendar");

    NavLink* calendar = row<NavLink>("calendar");
    hover(calendar);
    // Stops one millisecond short of the wait and then adds that millisecond, so both a tooltip
    // that comes early and one that comes late fail.
    advance(NavLink::kTooltipWait - 1ms);
    EXPECT_FALSE(QToolTip::isVisible());
    advance(1ms);
    ASSERT_TRUE(waitUntil([] { return QToolTip::isVisible(); }, 1000));
    EXPECT_EQ(QToolTip::text(), "Calendar");
    // The enter event was sent by hand, so the matching leave has to be sent by hand too.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(calendar, &leave);
    // Qt lets a hidden tooltip linger 300 ms; the check below needs it gone now.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel"))
            top->close();
    ASSERT_FALSE(QToolTip::isVisible());

    collapse(false);
    hover(row<NavLink>("calendar"));
    // Twice the wait leaves ample time for a tooltip that should not come.
    advance(NavLink::kTooltipWait * 2);
    EXPECT_FALSE(QToolTip::isVisible()) << "wide rows never show their tooltip";
}

TEST_F(SidebarTest, NewCharacterOpensTheCreatorAndTheBrandGoesHome)
{
    startWide();
    go(QStringLiteral("/characters/new"));
    EXPECT_TRUE(row<NavLink>("create")->fields().active);
    EXPECT_FALSE(row<NavLink>("characters")->fields().active);
    // The route's page opens the creator itself and leaves for the list once it closes.
    ASSERT_TRUE(
        waitUntil([this] { return find<CharacterCreatorScreen>(QStringLiteral("characterCreatorScreen")); }));
    // The key goes to whatever holds the focus, so this also relies on the creator having taken
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(location(), "/characters");

    go(QStringLiteral("/calendar"));
    ASSERT_TRUE(test::click(row<NavLink>("create")));
    auto* creator = find<CharacterCreatorScreen>(QStringLiteral("characterCreatorScreen"));
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(location(), "/calendar") << "the row opens the creator instead of navigating";
    EXPECT_EQ(overlay()->options().scrim, QColor::fromRgbF(0, 0, 0, 0.55));
    // Opened from the row, the creator starts blank: a player character with no class, race or
    // background chosen.
    EXPECT_FALSE(creator->state().asNpc());
    EXPECT_EQ(creator->state().className, std::nullopt);
    EXPECT_EQ(creator->state().race, std::nullopt);
    EXPECT_EQ(creator->state().background, std::nullopt);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(location(), "/calendar");

    ASSERT_TRUE(click(QStringLiteral("sidebarBrand")));
    EXPECT_EQ(location(), "/");
}

TEST_F(SidebarTest, NarrowDrawerHoldsAnExpandedSidebar)
{
    startSignedIn();
    // The flag is set before the shell switches to its mobile layout, so the drawer is there with
    // the preference already on and has to ignore it.
    state().read(sidebarCollapsedProvider).setCollapsed(true);
    resizeWindow(800, 900);
    ASSERT_NE(shell().mobileShell(), nullptr);
    // The accessor hands out a plain widget, and the cast is not checked: it relies on the drawer
    // being an AppSidebar.
    auto* drawer = static_cast<AppSidebar*>(shell().mobileShell()->sidebarDrawer());
    test::finishAnimations(&window());
    EXPECT_FALSE(drawer->collapsed());
    EXPECT_FALSE(drawer->isNarrow());
    EXPECT_EQ(drawer->width(), AppSidebar::kWidth);
}

// At 800 the drawer's "New character" opens the creator as a page of its own: the drawer
// closes under it, as it does for a link, and stays closed once the creator is gone.
TEST_F(SidebarTest, TheDrawersNewCharacterClosesTheDrawer)
{
    startSignedIn();
    resizeWindow(800, 900);
    ASSERT_NE(shell().mobileShell(), nullptr);
    // Opens the drawer through its provider, the same state that is read at the end to see that it
    // closed.
    state().read(mobileSidebarOpenProvider).set(true);
    settle();
    test::finishAnimations(&window());
    QWidget* drawer = shell().mobileShell()->sidebarDrawer();
    ASSERT_TRUE(drawer->isVisible());
    // Searched inside the drawer, because row() looks in the desktop shell's sidebar.
    auto* create = drawer->findChild<NavLink*>(QStringLiteral("nav:create"));
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(test::click(create));
    ASSERT_NE(find<CharacterCreatorScreen>(QStringLiteral("characterCreatorScreen")), nullptr);
    settle();
    test::finishAnimations(&window());
    // State and widget are checked apart: the flag could be cleared while the drawer is still on
    // screen, or the other way round.
    EXPECT_FALSE(state().read(mobileSidebarOpenProvider).get());
    EXPECT_FALSE(drawer->isVisible()) << "the creator opened over the open drawer";
    grabThemes(QStringLiteral("creator_over_closed_drawer_800"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(state().read(mobileSidebarOpenProvider).get());
}

} // namespace
} // namespace rurevuru
