/*
 * Drives the signed-in shell through its top bar, drawers, breadcrumbs, update banner and sync
 * notices, and checks what a user would see at each window width. A test signs in, sets a width or
 * a location, acts by clicks, keys or direct calls on controllers, and then settles or waits
 * before it reads widgets and providers. The width decides which frame is there: the desktop one
 * with sidebar and rail, or the mobile one with drawers, both around the same page and top bar.
 * Positions are read after finishAnimations, because panels slide into place, and several tests
 * also grab pictures in both themes.
 */
#include "shell_test_support.h"

#include "data/remote/app_update.h"
#include "data/sheet/sheet_data.h"
#include "data/sync/outbox_set_aside.h"
#include "features/shell/app_shell.h"
#include "features/shell/app_sidebar.h"
#include "features/shell/breadcrumbs.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/mobile_shell.h"
#include "features/shell/pins_rail.h"
#include "features/shell/top_bar.h"
#include "features/shell/top_bar_icon_button.h"
#include "features/shell/update_banner.h"
#include "state/object_value.h"
#include "state/preference_providers.h"
#include "state/router_state.h"
#include "state/session_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/focus_ring.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_dialog.h"
#include "widgets/app_popup_menu.h"
#include "widgets/overlay_host.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace rurevuru {
namespace {

// Readers here look widgets up anew on each call, since a resize can swap the frame and a
// navigation can change the crumbs.
class ShellFrame : public test::ShellFixture
{
protected:
    // A width of 800 falls in the mobile layout, which still holds at 1023; the check stops the
    // helper when the frame did not switch.
    void openNarrow()
    {
        resizeWindow(800, 900);
        ASSERT_NE(shell().mobileShell(), nullptr);
    }
    // Valid only while the mobile frame is showing, because the pointer is followed without a
    // check: call openNarrow() or resize and assert first.
    MobileShell& mobile() const { return *shell().mobileShell(); }
    // Returns names in the order of the list below, not in their order on screen, so expected
    // lists must be written in this same order. A control that is missing and one that is hidden
    // both drop out alike.
    QStringList visibleActions() const
    {
        QStringList names;
        for (const char* name :
             {"onlinePill", "topBarPins", "topBarNotifications", "topBarSearch", "topBarSearchField",
              "topBarCalculator", "topBarFullScreen", "topBarTheme", "topBarMore"}) {
            QWidget* widget = topBar()->findChild<QWidget*>(QString::fromLatin1(name));
            if (widget && widget->isVisible())
                names << QString::fromLatin1(name);
        }
        return names;
    }
    // Labels of the visible crumbs only, so an index counts what is shown: a compact bar that
    // hides the earlier crumbs has the last one at 0. Callers poll with value(i), which gives an
    // empty string while the trail is still too short.
    QStringList crumbs() const
    {
        QStringList labels;
        for (CrumbButton* button : topBar()->findChild<Breadcrumbs*>()->crumbButtons())
            if (button->isVisible())
                labels << button->text();
        return labels;
    }
};

// What sync has to tell (a change it cannot send) reaches the user over whatever page
// shows, once.
TEST_F(ShellFrame, ASyncNoticeShowsOnceAsASnackBar)
{
    startSignedIn();
    const QString notice = QStringLiteral("Too large to sync: the character \u201CAsh\u201D.");
    SyncController& sync = state().read(syncControllerProvider).get();
    // The notice below is sent through this callback, so the test stops here if the shell has not
    // connected it.
    ASSERT_TRUE(sync.onNotice);
    // No rows and a false flag: there is nothing to send again, which is why no action button is
    // expected further down. The next test passes rows and true, and gets the button.
    sync.onNotice(SyncNotice{notice, {}, false});
    settle();
    EXPECT_TRUE(snackBarText().contains(notice)) << snackBarText().toStdString();
    EXPECT_TRUE(state().read(syncNoticesProvider).get().isEmpty()) << "taken when shown";
    ASSERT_NE(currentSnackBar(&shell()), nullptr);
    EXPECT_EQ(currentSnackBar(&shell())->panel()->findChild<QPushButton*>("snackBarAction"), nullptr);
}

// What the server refused can be sent again from its message: the button takes the rows
// back into the pushes and starts a flush.
TEST_F(ShellFrame, ARefusalsNoticeOffersToSendTheRecordsAgain)
{
    startSignedIn();
    const test::WindowStore db(state().read(databaseProvider).get());
    // The queued row is read back as the outbox stores it, then set aside, so that the button has
    // a real record to return to the pushes.
    db.enqueueOutbox("character", "c-1");
    const std::vector<RowMap> rows = db.pendingOutbox();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(OutboxSetAside(db).add(rows.front()));
    SyncController& sync = state().read(syncControllerProvider).get();
    // Moves time past the flush delay so that the scheduled flush runs, then waits for it to end.
    // Nothing may be pending afterwards, or the flushPending() check at the end could pass without
    // the button having done anything.
    advance(SyncController::flushDelay);
    ASSERT_TRUE(waitUntil([&sync] { return !sync.flushing(); }));
    ASSERT_FALSE(sync.flushPending());
    // The first flush for the account names what was set aside before it.
    ASSERT_TRUE(waitUntil([this] { return snackBarText().startsWith(QStringLiteral("Not synced")); }));
    // The bar of the first flush has to be gone before the next notice, so that the bar found
    // below is the one carrying the button.
    currentSnackBar(&shell())->close();
    ASSERT_TRUE(waitUntil([this] { return currentSnackBar(&shell()) == nullptr; }));
    sync.onNotice(
        SyncNotice{QString::fromUtf8("The server refused the character \u201CAsh\u201D (characters Ash: "
                                     "nested too deeply). It is kept on this device only and is sent "
                                     "again once you change it. Also kept on this device only, not "
                                     "synced: the character \u201CBram\u201D."),
                   rows, true});
    settle();
    OverlayLayer* bar = currentSnackBar(&shell());
    ASSERT_NE(bar, nullptr);
    auto* again = bar->panel()->findChild<QPushButton*>("snackBarAction");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "Send again");
    grabThemes("shell_refusal_notice");
    // One click has three results to check: the set-aside setting is emptied, a flush is pending,
    // and the bar closes itself.
    QTest::mouseClick(again, Qt::LeftButton);
    settle();
    EXPECT_EQ(db.getSetting("sync_set_aside"), QString()) << "taken back into the pushes";
    EXPECT_TRUE(sync.flushPending());
    EXPECT_TRUE(waitUntil([this] { return currentSnackBar(&shell()) == nullptr; })) << "closed by its answer";
}

// Follows the widths as panels give and take room. The bar gets what the panels leave: 1440 - 256
// - 264 = 920 at first, and 1440 - 48 = 1392 once the sidebar is collapsed and the rail hidden.
TEST_F(ShellFrame, WideLayoutPlacesThePanelsAndThePinsButtonTogglesTheRail)
{
    startSignedIn();
    resizeWindow(1440, 900);
    DesktopShell* desktop = shell().desktopShell();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(desktop->sidebar()->width(), AppSidebar::kWidth);
    EXPECT_EQ(desktop->pinsRail()->width(), PinsRail::kWidth);
    EXPECT_EQ(topBar()->width(), 1440 - 256 - 264);
    EXPECT_EQ(topBar()->height(), 64);
    EXPECT_FALSE(desktop->banner()->isVisible()) << "no update known";

    // Set through the provider here; the bar's own button undoes it further down, so both ways of
    // changing the state are covered.
    state().read(sidebarCollapsedProvider).setCollapsed(true);
    settle();
    // The width moves over the sidebar's animation.
    test::finishAnimations(&window());
    EXPECT_EQ(desktop->sidebar()->width(), AppSidebar::kCollapsedWidth);

    ASSERT_TRUE(click(QStringLiteral("topBarPins")));
    // The "rail" switch is true when the rail is hidden, the reverse of the drawers' switches,
    // which are true when open.
    EXPECT_TRUE(switchValue("rail"));
    EXPECT_FALSE(desktop->pinsRail()->isVisible());
    EXPECT_EQ(topBar()->width(), 1440 - 48) << "the rail's width goes to the page";
    ASSERT_TRUE(click(QStringLiteral("topBarPins")));
    EXPECT_FALSE(switchValue("rail"));
    EXPECT_TRUE(desktop->pinsRail()->isVisible());

    ASSERT_TRUE(click(QStringLiteral("topBarSidebar")));
    EXPECT_FALSE(state().read(sidebarCollapsedProvider).get());

    // Narrowing moves the page into the other frame as it is: typed text and focus stay.
    QLineEdit* field = focusPageField(QStringLiteral("typed"));
    resizeWindow(800, 900);
    ASSERT_NE(shell().mobileShell(), nullptr);
    // Compares the widget itself and not just its text: a page built anew for the mobile frame
    // could show the same words but would be another field.
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), QStringLiteral("typed"));
}

// The widths come in pairs on either side of each limit: 900/899 for the wider search field,
// 720/719 for the compact set and 520/519 for the narrow one. What leaves the bar turns up in the
// menu: at 719 the pill, calculator and full screen become rows, and at 519 the notifications join
// them.
TEST_F(ShellFrame, ActionSetsFollowTheBarsInnerWidth)
{
    startSignedIn();
    const QStringList wide = {"onlinePill",        "topBarPins",       "topBarNotifications",
                              "topBarSearchField", "topBarCalculator", "topBarFullScreen",
                              "topBarTheme"};
    const QStringList compact = {"topBarPins", "topBarNotifications", "topBarSearch", "topBarTheme",
                                 "topBarMore"};
    const QStringList narrow = {"topBarPins", "topBarSearch", "topBarTheme", "topBarMore"};
    const struct
    {
        int inner;
        QStringList actions;
        int searchWidth;
        QStringList more;
    } cases[] = {
        {900, wide, 200, {}},
        {899, wide, 168, {}},
        {720, wide, 168, {}},
        {719, compact, 168, {"Sync status", "Calculator", "Full screen", "Settings"}},
        {520, compact, 168, {"Sync status", "Calculator", "Full screen", "Settings"}},
        {519, narrow, 168, {"Sync status", "Notifications", "Calculator", "Full screen", "Settings"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inner);
        setBarInnerWidth(c.inner);
        ASSERT_NE(shell().desktopShell(), nullptr);
        EXPECT_EQ(topBar()->innerWidth(), c.inner);
        EXPECT_EQ(visibleActions(), c.actions);
        // findChild also finds hidden widgets, so the field's width is checked in the compact
        // cases too, where only the search button shows.
        EXPECT_EQ(topBar()->findChild<QWidget*>(QStringLiteral("topBarSearchField"))->width(), c.searchWidth);
        // The wide set has no More button, so an empty list means there is no menu to open.
        if (c.more.isEmpty())
            continue;
        ASSERT_TRUE(click(QStringLiteral("topBarMore")));
        auto* menu = qobject_cast<AppPopupMenu*>(overlay()->panel());
        ASSERT_NE(menu, nullptr);
        QStringList rows;
        for (const AppMenuEntry& entry : menu->entries()) {
            rows << entry.label;
            EXPECT_EQ(entry.height, 48);
        }
        EXPECT_EQ(rows, c.more);
        // Picking a row both proves that it navigates and closes the menu before the next width is
        // set.
        ASSERT_TRUE(pickMenu(QStringLiteral("Settings")));
        EXPECT_EQ(currentPath(), QStringLiteral("/settings/account"));
        // Back to the start page, so that each case begins from the same location and trail.
        go(QStringLiteral("/"));
    }

    // The narrow layout is always compact, whatever room the bar has.
    resizeWindow(1023, 900);
    ASSERT_NE(shell().mobileShell(), nullptr);
    // Compact and narrow are separate: the mobile layout forces the first, while at 1023 the bar
    // still has too much room for the second.
    EXPECT_TRUE(topBar()->compact());
    EXPECT_FALSE(topBar()->narrow());
}

// Runs the same two actions from the menu of a compact bar and from the buttons of a wide one,
// then checks the pin count on its button.
TEST_F(ShellFrame, MoreMenuRunsCalculatorAndFullScreenAndTheBadgeCountsPins)
{
    startSignedIn();
    // 600 lies between 520 and 719, so the calculator and full screen are found only in the menu.
    setBarInnerWidth(600);
    ASSERT_TRUE(click(QStringLiteral("topBarMore")));
    ASSERT_TRUE(pickMenu(QStringLiteral("Calculator")));
    auto* dialog = find<AppDialog>(QStringLiteral("calculatorDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Calculator"));
    // The key goes to whatever holds the focus, so this also needs the dialog to have taken the
    // focus when it opened.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(overlay(), nullptr);

    // The same row toggles: the first pass enters full screen and the second leaves it. The menu
    // is opened again for each pass, since picking a row closes it.
    for (const bool fullScreen : {true, false}) {
        ASSERT_TRUE(click(QStringLiteral("topBarMore")));
        ASSERT_TRUE(pickMenu(QStringLiteral("Full screen")));
        EXPECT_EQ(window().isFullScreen(), fullScreen);
    }
    // At 1000 the bar shows its wide set, so full screen has a button of its own.
    setBarInnerWidth(1000);
    ASSERT_TRUE(click(QStringLiteral("topBarFullScreen")));
    EXPECT_TRUE(window().isFullScreen());
    // The screen may be smaller than the window was, and the bar then compact: leave by hand.
    window().showNormal();
    resizeWindow(1440, 900);

    ASSERT_TRUE(click(QStringLiteral("topBarCalculator")));
    EXPECT_NE(find<AppDialog>(QStringLiteral("calculatorDialog")), nullptr);

    const test::WindowStore db(state().read(databaseProvider).get());
    EXPECT_EQ(barButton("topBarPins")->badge(), QString());
    // Covers the badge's three forms: empty with no pins, the plain number up to 9, and "9+" from
    // the tenth on. Each pin is settled before the badge is read, so that the count has reached
    // the button.
    for (int i = 1; i <= 10; ++i) {
        db.pin(QStringLiteral("character"), QStringLiteral("h%1").arg(i));
        settle();
        if (i == 9) {
            EXPECT_EQ(barButton("topBarPins")->badge(), QStringLiteral("9"));
        }
    }
    EXPECT_EQ(barButton("topBarPins")->badge(), QStringLiteral("9+"));
}

// The button offers two modes only, so system counts as not dark: its tooltip offers dark, and the
// click leads there. Each case sets its own starting mode and does not depend on the one before.
TEST_F(ShellFrame, ThemeSwitchReadsTheModeAndSystemBecomesDark)
{
    startSignedIn();
    resizeWindow(1440, 900);
    ThemeModeController& mode = state().read(themeModeProvider);
    const struct
    {
        ThemeMode from;
        const char* tooltip;
        ThemeMode to;
    } cases[] = {
        {ThemeMode::system, "Switch to dark mode", ThemeMode::dark},
        {ThemeMode::light, "Switch to dark mode", ThemeMode::dark},
        {ThemeMode::dark, "Switch to light mode", ThemeMode::light},
    };
    for (const auto& c : cases) {
        mode.setMode(c.from);
        settle();
        EXPECT_EQ(barButton("topBarTheme")->toolTip(), QString::fromUtf8(c.tooltip));
        ASSERT_TRUE(click(QStringLiteral("topBarTheme")));
        EXPECT_EQ(mode.get(), c.to);
    }
}

// The two drawers share one scrim, and opening one closes the other. Provider values are read as
// soon as the window has settled, but positions only after the animations are finished.
TEST_F(ShellFrame, DrawersOpenFromTheBarAndCloseOnNavigationWideningAndTheScrim)
{
    startSignedIn();
    openNarrow();
    test::finishAnimations(&window());
    // Closed drawers are parked outside the window: the sidebar starts 264 left of it, and the
    // right edge of the pins drawer lies 272 past the window's 800. QRect::right() is the last
    // pixel inside, hence the + 1.
    EXPECT_EQ(mobile().sidebarDrawer()->x(), -264);
    EXPECT_EQ(mobile().pinsDrawer()->geometry().right() + 1 - 800, 272);
    // While both drawers are closed the scrim must let the mouse through, or it would swallow
    // clicks meant for the page.
    EXPECT_TRUE(mobile().scrim()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(barButton("topBarSidebar")->toolTip(), QStringLiteral("Open menu"));

    // The menu button opens the sidebar; the pins button then swaps the drawers.
    ASSERT_TRUE(click(QStringLiteral("topBarSidebar")));
    EXPECT_TRUE(switchValue("sidebar"));
    EXPECT_EQ(barButton("topBarSidebar")->toolTip(), QStringLiteral("Close menu"));
    test::finishAnimations(&window());
    EXPECT_EQ(mobile().sidebarDrawer()->x(), 0);
    EXPECT_FALSE(mobile().scrim()->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_TRUE(click(QStringLiteral("topBarPins")));
    EXPECT_TRUE(switchValue("pins"));
    EXPECT_FALSE(switchValue("sidebar"));
    test::finishAnimations(&window());
    EXPECT_EQ(mobile().pinsDrawer()->geometry().right() + 1, 800);
    ASSERT_TRUE(click(QStringLiteral("topBarPins")));
    EXPECT_FALSE(switchValue("pins"));
    EXPECT_FALSE(switchValue("sidebar"));

    // A change of query alone closes nothing; a change of path closes after the frame, and a
    // drawer already closed is not written again.
    int pinsWrites = 0;
    // Counts every change the pins provider announces. That drawer stays closed through the
    // navigation below, so closing on a new path must leave the count at 0 and not set false
    // again.
    QObject::connect(&state().read(mobilePinsOpenProvider), &StateValue::changed, &window(),
                     [&pinsWrites] { ++pinsWrites; });
    state().read(mobileSidebarOpenProvider).set(true);
    settle();
    // Still the path "/", with only the query new, so the drawer stays; "/campaigns" is another
    // path and closes it.
    go(QStringLiteral("/?tab=2"));
    EXPECT_TRUE(switchValue("sidebar"));
    go(QStringLiteral("/campaigns"));
    EXPECT_FALSE(switchValue("sidebar"));
    EXPECT_EQ(pinsWrites, 0);

    // A tap on the scrim closes the open drawer.
    ASSERT_TRUE(click(QStringLiteral("topBarPins")));
    test::finishAnimations(&window());
    QTest::mouseClick(mobile().scrim(), Qt::LeftButton, {}, QPoint(300, 400));
    settle();
    EXPECT_FALSE(switchValue("pins"));

    // Widening closes an open drawer; narrowing again shows it closed.
    ASSERT_TRUE(click(QStringLiteral("topBarSidebar")));
    resizeWindow(1440, 900);
    EXPECT_NE(shell().desktopShell(), nullptr);
    EXPECT_FALSE(switchValue("sidebar"));
    openNarrow();
    // Without this the drawer could be read halfway through its slide, and -264 is its place only
    // at rest.
    test::finishAnimations(&window());
    EXPECT_FALSE(mobile().sidebarOpen());
    EXPECT_EQ(mobile().sidebarDrawer()->x(), -264);
}

// The last crumb, where the user is, keeps its whole label; the crumbs before it give way
// first, and a page's trail keeps one form however often the bar is laid out.
TEST_F(ShellFrame, TheLastCrumbStaysWholeAndTheTrailKeepsOneForm)
{
    // Two trails are laid out at three widths. The combat trail carries the campaign's name ahead
    // of its last crumb, so there is something to shorten when room runs out.
    startSignedIn();
    const test::WindowStore db(state().read(databaseProvider).get());
    const Campaign coast = db.createCampaign(QStringLiteral("The Sunken Coast \U0001F30A"), QString());
    const Encounter reef = db.createEncounter(QStringLiteral("Reef"), coast.uuid);
    // The active encounter ties the combat page to its campaign, and that is what brings the
    // campaign's name into the trail awaited below.
    db.setActiveEncounter(reef.uuid);
    const struct
    {
        const char* location;
        const char* last;
    } cases[] = {{"/combat", "Combat"}, {"/games/would-you-rather", "Would you rather"}};
    // Pairs each visible crumb's text with its width, so a crumb that appears, vanishes or is
    // merely cut differently changes the result.
    const auto form = [this] {
        QStringList shown;
        for (CrumbButton* button : topBar()->findChild<Breadcrumbs*>()->crumbButtons())
            if (button->isVisible())
                shown << button->text() + QLatin1Char('/') + QString::number(button->width());
        return shown;
    };
    for (const auto& c : cases) {
        go(QString::fromLatin1(c.location));
        // While no crumb is visible the index is -1, for which value() returns an empty string, so
        // the wait simply goes on.
        ASSERT_TRUE(
            waitUntil([this, &c] { return crumbs().value(crumbs().size() - 1) == QLatin1String(c.last); }));
        if (QLatin1String(c.location) == QLatin1String("/combat")) {
            ASSERT_TRUE(waitUntil([this, &coast] { return crumbs().contains(coast.name); }));
        }
        for (const int width : {1440, 1100, 800}) {
            SCOPED_TRACE(std::string(c.location) + " at " + std::to_string(width));
            resizeWindow(width, 900);
            settle();
            CrumbButton* last = nullptr;
            for (CrumbButton* button : topBar()->findChild<Breadcrumbs*>()->crumbButtons())
                if (button->isVisible())
                    last = button;
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->text(), QString::fromLatin1(c.last));
            // The size hint is the room the whole label asks for; anything narrower means that it
            // is cut. A cut crumb carries its label as a tooltip, so an empty tooltip says the
            // same a second time.
            EXPECT_GE(last->width(), last->sizeHint().width()) << "the last crumb is cut";
            EXPECT_TRUE(last->toolTip().isEmpty());
            const QStringList first = form();
            // Goes to another width and back, for example 1440, 1403, 1440, so the bar is laid out
            // twice more. The result must depend on the width alone and not on the form the trail
            // had before.
            resizeWindow(width - 37, 900);
            resizeWindow(width, 900);
            settle();
            EXPECT_EQ(form(), first) << "the trail changed its form";
            for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
                setTheme(mode);
                // The last part of the path names the picture: "/games/would-you-rather" at 800 in
                // light gives shell_trail_would-you-rather_800_light.
                grab(QStringLiteral("shell_trail_%1_%2_%3")
                         .arg(QString::fromLatin1(c.location).section(QLatin1Char('/'), -1))
                         .arg(width)
                         .arg(mode == ThemeMode::light ? "light" : "dark"));
            }
            // Restores light so that the next width is measured under the same theme as the first.
            setTheme(ThemeMode::light);
        }
    }
}

// At 800 the menu button opens the drawer over itself, and the drawer covering it sends it no
// leave: once the pointer has gone on over the drawer and the drawer is closed, the button
// shows no hover.
TEST_F(ShellFrame, TheMenuButtonLetsGoOfItsHoverUnderTheDrawer)
{
    startSignedIn();
    openNarrow();
    test::finishAnimations(&window());
    TopBarIconButton* menu = barButton("topBarSidebar");
    const QColor accent = tokensFor(menu).accent;
    // Reads the button's background near its left edge at half its height. The image is in device
    // pixels, so the point is scaled: at a ratio of 2, a button 40 high is read at (8, 40). grab()
    // renders the button itself, so this works even with the drawer on top.
    const auto fill = [menu] {
        const QImage image = menu->grab().toImage();
        const double dpr = image.devicePixelRatio();
        return image.pixelColor(QPoint(int(4 * dpr), int(menu->height() / 2.0 * dpr)));
    };
    // The pointer comes onto the button.
    const QPointF centre = QRectF(menu->rect()).center();
    // The enter event is sent by hand, since the test moves no real pointer; it puts the button
    // into the hover state that the rest of the test is about.
    QEnterEvent enter(centre, menu->mapTo(&window(), centre), menu->mapToGlobal(centre));
    QApplication::sendEvent(menu, &enter);
    ASSERT_EQ(fill(), accent) << "hovered under the pointer";
    // The drawer opens over it; the pointer moves on over the drawer, and nothing tells the
    // button it left.
    menu->setFocus(Qt::TabFocusReason);
    // The keyboard opens the drawer, so that no mouse event reaches the button and changes its
    // hover on the way.
    QTest::keyClick(menu, Qt::Key_Space);
    settle();
    test::finishAnimations(&window());
    ASSERT_TRUE(switchValue("sidebar"));
    QWidget* drawer = mobile().sidebarDrawer();
    ASSERT_TRUE(drawer->geometry().contains(menu->mapTo(&window(), menu->rect().center())))
        << "the drawer covers the button";
    const QPoint spot(120, 400);
    // childAt() gives null where the drawer has no child at the spot; the drawer itself then takes
    // the move. Either way the event goes to the widget a real pointer would be over, with its
    // position mapped into that widget.
    QWidget* under = drawer->childAt(spot) ? drawer->childAt(spot) : drawer;
    const QPointF local = under->mapFrom(drawer, spot);
    QMouseEvent move(QEvent::MouseMove, local, under->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(under, &move);
    go(QStringLiteral("/campaigns")); // a link of the drawer taken: the drawer closes
    settle();
    test::finishAnimations(&window());
    ASSERT_FALSE(switchValue("sidebar"));
    EXPECT_NE(fill(), accent) << "the button kept its hover";
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(QStringLiteral("shell_menu_after_drawer_%1").arg(mode == ThemeMode::light ? "light" : "dark"));
    }
}

// Takes the banner through a version with a download, the same version without one, and its
// dismissal. The window stays wide throughout, so the banner taken from the desktop frame can be
// kept across the checks.
TEST_F(ShellFrame, UpdateBannerOpensTheDownloadOrTheAppsPageAndDismisses)
{
    // Changes only what the server will answer; the banner follows once a check has run. The first
    // offer is made before signing in, so that the session's own checks get the same reply.
    const auto offer = [this](bool download) {
        server.service().setVersionReply(
            Json::parse(download ? R"({"version": "1.1.0", "apps_path": "https://example.test/apps",
                          "downloads": {"windows": {"available": true, "url": "https://example.test/r-1.1.0.msi"}}})"
                                 : R"({"version": "1.1.0", "apps_path": "https://example.test/apps"})"));
    };
    offer(true);
    startSignedIn();
    resizeWindow(1440, 900);
    AppUpdateController& update = state().read(appUpdateProvider);
    const auto recheck = [&] {
        // A check asked for while another runs is dropped; the session's own checks may
        // still be under way.
        ASSERT_TRUE(waitUntil([&update] { return !update.checking(); }));
        const QFuture<void> check = update.check();
        ASSERT_TRUE(waitUntil([&check] { return check.isFinished(); }));
        settle();
    };
    recheck();
    UpdateBanner* banner = shell().desktopShell()->banner();
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->message()->text(),
              QStringLiteral("Update available \u2014 version 1.1.0 (you have 1.0.2)."));
    EXPECT_EQ(banner->getButton()->text(), QStringLiteral("Download"));
    ASSERT_TRUE(click(QStringLiteral("updateGet")));
    // Compares the whole list, so it also shows that exactly one address was opened.
    EXPECT_EQ(urlOpener.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.test/r-1.1.0.msi"))});
    EXPECT_TRUE(banner->isVisible()) << "the banner stays";

    // Without a downloads entry the button falls back to the apps page, and its label changes with
    // its target.
    offer(false);
    recheck();
    EXPECT_EQ(banner->getButton()->text(), QStringLiteral("View apps"));
    ASSERT_TRUE(click(QStringLiteral("updateGet")));
    EXPECT_EQ(urlOpener.opened.last(), QUrl(QStringLiteral("https://example.test/apps")));

    ASSERT_TRUE(click(QStringLiteral("updateDismiss")));
    EXPECT_FALSE(banner->isVisible());
    // The server still offers 1.1.0 here, so the banner stays hidden because of the dismissal and
    // not for want of an update.
    recheck();
    EXPECT_FALSE(banner->isVisible()) << "the dismissed version stays hidden";
}

TEST_F(ShellFrame, ALongTrailEndsInAnEllipsisTheBarsGapBeforeThePill)
{
    startSignedIn();
    const test::WindowStore db(state().read(databaseProvider).get());
    SheetData sheet;
    const QString name = QStringLiteral(
        "Ilsa Moonwhisper of the Silver Reaches, Keeper of the Long Road and Warden of the Eastern Marches");
    const Character character = db.createCharacter(false, name, sheet);
    go(QStringLiteral("/characters/") + character.uuid);
    // Waited for before any resize: the name is the third crumb only while Dashboard and
    // Characters are shown before it.
    ASSERT_TRUE(waitUntil([this, &name] { return crumbs().value(2) == name; }));
    for (const int width : {1440, 1100, 800}) {
        SCOPED_TRACE(width);
        resizeWindow(width, 900);
        auto* trail = topBar()->findChild<Breadcrumbs*>();
        QWidget* pill = topBar()->findChild<QWidget*>(QStringLiteral("onlinePill"));
        ASSERT_NE(pill, nullptr);
        CrumbButton* last = nullptr;
        for (CrumbButton* button : trail->crumbButtons())
            if (button->isVisible())
                last = button;
        ASSERT_NE(last, nullptr);
        // text() holds the whole name even when the crumb is drawn cut, so the cut is read from
        // the width against the size hint.
        EXPECT_EQ(last->text(), name);
        EXPECT_LT(last->width(), last->sizeHint().width()) << "the name is cut";
        EXPECT_EQ(last->toolTip(), name) << "and whole in its tooltip";
        // Edges of widgets with different parents are compared, so each is mapped into the top bar
        // first.
        const int trailEnd = last->mapTo(topBar(), QPoint(last->width(), 0)).x();
        // With the pill shown, the trail must end at least 8 before it. Where the bar hides the
        // pill, the limit is the right edge of the breadcrumbs' own box.
        if (pill->isVisible()) {
            EXPECT_LE(trailEnd + 8, pill->mapTo(topBar(), QPoint(0, 0)).x());
        } else {
            EXPECT_LE(trailEnd, trail->mapTo(topBar(), QPoint(trail->width(), 0)).x());
        }
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            grab(QStringLiteral("shell_long_trail_%1_%2")
                     .arg(width)
                     .arg(mode == ThemeMode::light ? "light" : "dark"));
        }
    }
}

// The page's title in the bar keeps clear of the menu button: a focus ring around either
// (its gap and its width outside the box) never meets the other, wide or narrow.
TEST_F(ShellFrame, TheTitleKeepsClearOfTheMenuButtonsRing)
{
    startSignedIn();
    go(QStringLiteral("/characters/builder"));
    for (const int width : {1440, 800}) {
        SCOPED_TRACE(width);
        resizeWindow(width, 900);
        QWidget* button = topBar()->findChild<QWidget*>(QStringLiteral("topBarSidebar"));
        ASSERT_NE(button, nullptr);
        CrumbButton* first = nullptr;
        for (CrumbButton* crumb : topBar()->findChild<Breadcrumbs*>()->crumbButtons())
            if (crumb->isVisible() && first == nullptr)
                first = crumb;
        ASSERT_NE(first, nullptr);
        // The mobile bar is compact and shows only the last crumb, so the title beside the button
        // is the page's own name at 800 and the root crumb at 1440.
        EXPECT_EQ(first->text(),
                  width == 800 ? QStringLiteral("Character builder") : QStringLiteral("Dashboard"));
        const int reach = FocusRing::kGap + FocusRing::kWidth;
        const int buttonEnd = button->mapTo(topBar(), QPoint(button->width(), 0)).x();
        const int titleStart = first->mapTo(topBar(), QPoint(0, 0)).x();
        // Room for a ring on both sides, one around the button and one around the title: if gap
        // and ring were 2 each, the reach would be 4 and the space needed 8.
        EXPECT_GE(titleStart - buttonEnd, 2 * reach) << "the title touches the menu button's ring";
    }
}

// Checks the trail against three changes: a new location, a new name for the open character, and a
// bar too small for all crumbs.
TEST_F(ShellFrame, CrumbsFollowTheLocationAndARenamedCharacter)
{
    startSignedIn();
    resizeWindow(1440, 900);
    const test::WindowStore db(state().read(databaseProvider).get());
    SheetData sheet;
    const Character character = db.createCharacter(false, QStringLiteral("Ilsa"), sheet);
    go(QStringLiteral("/characters/") + character.uuid);
    // The name comes from the database, so it is waited for before the whole trail is compared.
    ASSERT_TRUE(waitUntil([this] { return crumbs().value(2) == QStringLiteral("Ilsa"); }));
    EXPECT_EQ(crumbs(), QStringList({"Dashboard", "Characters", "Ilsa"}));

    // Saves under the same uuid while its page is open: the trail has to pick the name up without
    // any navigation.
    db.saveCharacter(character,
                     SheetData::decode(QStringLiteral(R"({"overview": {"name": "Ilsa the Bold"}})")));
    ASSERT_TRUE(waitUntil([this] { return crumbs().value(2) == QStringLiteral("Ilsa the Bold"); }));

    // Links go where they point; the last crumb is not a link.
    auto buttons = topBar()->findChild<Breadcrumbs*>()->crumbButtons();
    EXPECT_TRUE(buttons[2]->isLast());
    // The last crumb is clicked first because that must leave the page, and with it the trail, as
    // it was; the buttons fetched above then still serve for the second click.
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/") + character.uuid);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/characters"));
    EXPECT_EQ(crumbs(), QStringList({"Dashboard", "Characters"}));

    // The compact bar shows only the last crumb.
    setBarInnerWidth(600);
    // The earlier crumbs are hidden at this width, and crumbs() leaves hidden ones out.
    EXPECT_EQ(crumbs(), QStringList({"Characters"}));
}

} // namespace
} // namespace rurevuru
