/*
 * Checks the footer of the desktop sidebar, the profile menu it opens and the question asked
 * before logging out. Most tests sign in, make the window wide enough for the sidebar, open the
 * menu from the footer and then read positions, route, theme or dialog text. Menu and question are
 * both shown in the window's overlay, so a null overlay() is the sign that they have closed.
 */
#include "shell_test_support.h"


#include "features/shell/app_shell.h"
#include "features/shell/app_sidebar.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/mobile_shell.h"
#include "features/shell/profile_dropdown_panel.h"
#include "features/shell/profile_footer.h"
#include "state/preference_providers.h"
#include "state/router_state.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace rurevuru {
namespace {

class ProfileMenuTest : public test::ShellFixture
{
protected:
    // At 1440 pixels the sidebar stands beside the page; at 800 it is in the drawer. Animations
    // are finished so that positions are final before they are measured.
    void startWide()
    {
        startSignedIn();
        resizeWindow(1440, 900);
        test::finishAnimations(&window());
    }
    ProfileFooter* footer() const { return shell().desktopShell()->sidebar()->footer(); }
    QString location() const { return state().read(routerProvider).location().toString(); }
    // Uses window coordinates, because the footer sits in the sidebar and the menu in the overlay,
    // and their own positions cannot be compared.
    QRect inWindow(QWidget* widget) const { return {widget->mapTo(&window(), QPoint(0, 0)), widget->size()}; }
    ProfileDropdownPanel* openMenu()
    {
        // A click on an open footer closes it, so it is clicked only when the menu is shut. Tests
        // can then call openMenu() without knowing whether the last step closed it.
        if (!footer()->isOpen()) {
            EXPECT_TRUE(test::click(footer()));
        }
        test::finishAnimations(&window());
        return footer()->panel();
    }
};

TEST_F(ProfileMenuTest, MenuSitsAboveTheFooterOrBesideTheCollapsedSidebar)
{
    startWide();
    EXPECT_EQ(footer()->name(), kUsername);
    EXPECT_EQ(footer()->email(), kEmail);
    EXPECT_EQ(footer()->toolTip(), kUsername);

    ProfileDropdownPanel* panel = openMenu();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(footer()->isOpen());
    const QRect foot = inWindow(footer());
    QRect menu = inWindow(panel);
    EXPECT_EQ(menu.width(), foot.width());
    EXPECT_EQ(menu.left(), foot.left());
    // QRect::bottom() is the last row inside the rectangle: a menu at 100 with height 50 has
    // bottom() 149 and ends at 150. The gap is counted from there to the footer's top.
    EXPECT_EQ(menu.bottom() + 1 + ProfileFooter::kMenuGap, foot.top());
    EXPECT_EQ(overlay()->options().scrim, QColor(Qt::transparent));
    EXPECT_EQ(overlay()->options().elevation, appOverlayElevation(footer()).elevation);

    // A second tap on the footer closes it; so does a tap outside.
    ASSERT_TRUE(test::click(footer()));
    EXPECT_FALSE(footer()->isOpen());
    settle();
    EXPECT_EQ(overlay(), nullptr);
    openMenu();
    QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(900, 300));
    settle();
    EXPECT_FALSE(footer()->isOpen());
    EXPECT_EQ(overlay(), nullptr);

    state().read(sidebarCollapsedProvider).setCollapsed(true);
    settle();
    test::finishAnimations(&window());
    panel = openMenu();
    ASSERT_NE(panel, nullptr);
    menu = inWindow(panel);
    const QRect collapsedFoot = inWindow(footer());
    EXPECT_EQ(menu.width(), ProfileFooter::kMenuWidthCollapsed);
    EXPECT_EQ(menu.left(), AppSidebar::kCollapsedWidth + ProfileFooter::kMenuGap);
    EXPECT_EQ(menu.bottom(), collapsedFoot.bottom()) << "the bottoms are level";

    // The menu goes with the footer: narrowing the window moves the sidebar into the drawer.
    QPointer<ProfileFooter> wideFooter(footer());
    resizeWindow(800, 900);
    settle();
    EXPECT_TRUE(!wideFooter || !wideFooter->isOpen());
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(ProfileMenuTest, RowsNavigateAndToggleTheThemeInEffect)
{
    startWide();
    const struct
    {
        const char* id;
        const char* location;
    } rows[] = {
        {"settings", "/settings/account"},
        {"language", "/settings/language"},
        {"apps", "/apps"},
        {"docs", "/docs"},
        {"pledge", "/pledge"},
        {"help", "/help"},
    };
    // Log out is not part of this list, though the panel has an item for it.
    QStringList labels;
    for (const ProfileMenuItem& item : profileMenuItems())
        labels << item.label;
    EXPECT_EQ(labels, QStringList({"Settings", "Language", "Apps", "Docs", "Pledge", "Help & feedback",
                                   "Toggle theme"}));
    for (const auto& row : rows) {
        // Each round starts from a page that none of the rows leads to, so a click that went
        // nowhere cannot pass on the location left by the row before.
        go(QStringLiteral("/calendar"));
        ProfileDropdownPanel* panel = openMenu();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(test::click(panel->item(row.id)));
        EXPECT_FALSE(footer()->isOpen());
        EXPECT_EQ(location(), row.location) << row.id;
    }

    ThemeModeController& mode = state().read(themeModeProvider);
    for (const ThemeMode from : {ThemeMode::dark, ThemeMode::light}) {
        setTheme(from);
        ASSERT_TRUE(test::click(openMenu()->item("theme")));
        EXPECT_EQ(mode.get(), from == ThemeMode::dark ? ThemeMode::light : ThemeMode::dark);
    }
    // With the system's mode, the switch goes to the opposite of what shows.
    setTheme(ThemeMode::system);
    // Read before the click, since what the system's mode shows depends on the computer.
    const bool darkShown = isDarkTheme(footer());
    ASSERT_TRUE(test::click(openMenu()->item("theme")));
    EXPECT_EQ(mode.get(), darkShown ? ThemeMode::light : ThemeMode::dark);
}

// Signing out goes on after the confirmation, so the login page is waited for before the session
// and the overlay are checked.
TEST_F(ProfileMenuTest, LogOutClosesTheMenuAndEndsOnTheSignInPage)
{
    startWide();
    ProfileDropdownPanel* panel = openMenu();
    ASSERT_NE(panel, nullptr);
    QPointer<ProfileFooter> guard(footer());
    ASSERT_TRUE(test::click(panel->item("logout")));
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/login"); }));
    EXPECT_FALSE(auth().isSignedIn());
    EXPECT_EQ(overlay(), nullptr);
}

// Logging out asks first and says what stays on this computer and where; "Cancel" keeps
// the session.
TEST_F(ProfileMenuTest, LogOutSaysWhatIsKeptAndCanBeCancelled)
{
    startWide();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        ASSERT_TRUE(test::click(openMenu()->item("logout")));
        ASSERT_NE(overlay(), nullptr);
        // The texts of the labels are joined, so a sentence is found whichever label holds it.
        QString said;
        for (const TextLabel* label : overlay()->panel()->findChildren<TextLabel*>())
            said += label->text() + QLatin1Char('\n');
        EXPECT_TRUE(
            said.contains(QStringLiteral("homebrew entries and catalog favorites stay on this computer")))
            << said.toStdString();
        // The folder lies beside the database file and is shown with the platform's separators, so
        // the expected text is built the same way.
        EXPECT_TRUE(
            said.contains(QDir::toNativeSeparators(QFileInfo(db().filePath()).dir().filePath("kept"))))
            << said.toStdString();
        grab(mode == ThemeMode::light ? QStringLiteral("log_out_confirm_light")
                                      : QStringLiteral("log_out_confirm_dark"));
        ASSERT_TRUE(cancelConfirm());
        // The old question must be gone before the next round, which would otherwise find it still
        // in overlay().
        ASSERT_TRUE(waitUntil([this] { return overlay() == nullptr; }));
        EXPECT_TRUE(auth().isSignedIn());
    }
}

// With changes that have not reached the server, the question says how many, and that any
// the sign-out cannot send are kept in a backup offered at the next sign-in.
TEST_F(ProfileMenuTest, LogOutSaysHowManyChangesHaveNotReachedTheServer)
{
    startWide();
    setTheme(ThemeMode::dark);
    db().createNpc(QStringLiteral("Innkeeper"), QStringLiteral("{}"));
    db().createCampaign(QStringLiteral("Rime"), QString());
    // The count is read, not assumed, as more than these two changes may be queued. It must be at
    // least 2 for the plural sentence below to apply.
    const int waiting = db().pendingOutboxCount();
    ASSERT_GE(waiting, 2);
    ASSERT_TRUE(test::click(openMenu()->item("logout")));
    ASSERT_NE(overlay(), nullptr);
    QString said;
    for (const TextLabel* label : overlay()->panel()->findChildren<TextLabel*>())
        said += label->text() + QLatin1Char('\n');
    EXPECT_TRUE(said.contains(QStringLiteral("%1 changes have not reached the server yet.").arg(waiting)))
        << said.toStdString();
    const QString folder = QDir::toNativeSeparators(QFileInfo(db().filePath()).dir().filePath("backups"));
    EXPECT_TRUE(said.contains(
        QStringLiteral("kept in a backup in %1, offered when you log in to this account again.").arg(folder)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("homebrew entries and catalog favorites stay on this computer")))
        << said.toStdString();
    grab(QStringLiteral("log_out_confirm_waiting_dark"));
    setTheme(ThemeMode::light);
    grab(QStringLiteral("log_out_confirm_waiting_light"));
    ASSERT_TRUE(cancelConfirm());

    // A single change has its own wording, with "it is sent" and "it is kept", and large counts
    // get a thousands separator. The folder goes in with forward slashes and must come out in the
    // platform's form.
    EXPECT_EQ(ProfileFooter::unsentChangesSentence(1, QStringLiteral("/data/backups")),
              QStringLiteral("1 change has not reached the server yet. It is sent now if the server can be "
                             "reached; if not, it is kept in a backup in %1, offered when you log in to this "
                             "account again.")
                  .arg(QDir::toNativeSeparators(QStringLiteral("/data/backups"))));
    EXPECT_TRUE(ProfileFooter::unsentChangesSentence(1200, QStringLiteral("/b"))
                    .startsWith(QStringLiteral("1,200 changes have not")));
}

// The initial is the first character after leading blanks, in upper case, or "?" when there is
// none. It is taken by code point, as one unit of the last name's first character would be half of
// it.
TEST(ProfileFooterText, InitialsAndNames)
{
    const struct
    {
        QString name;
        QString initial;
    } cases[] = {
        {"gamemaster", "G"},
        {"Local", "L"},
        {"   ", "?"},
        {"", "?"},
        {"  élodie", "É"},
        {QString::fromUcs4(U"\U0001D4D0bc"), QString::fromUcs4(U"\U0001D4D0")}, // one code point, two units
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProfileFooter::initialOf(c.name), c.initial) << c.name.toStdString();
}

// Without a user the email is empty, and the panel then makes no email label at all rather than a
// blank one.
TEST_F(ProfileMenuTest, WithNoUserTheFooterShowsLocal)
{
    startSignedOut();
    ProfileFooter footer(state(), false);
    EXPECT_EQ(footer.name(), "Local");
    EXPECT_EQ(footer.email(), "");
    EXPECT_EQ(ProfileFooter::initialOf(footer.name()), "L");
    ProfileDropdownPanel panel(footer.name(), footer.email(), {});
    EXPECT_EQ(panel.findChild<QWidget*>("profileMenuEmail"), nullptr);
    EXPECT_NE(panel.findChild<QWidget*>("profileMenuName"), nullptr);
}

} // namespace
} // namespace rurevuru
