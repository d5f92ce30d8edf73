/*
 * Takes light and dark pictures of the sidebar in its wide and collapsed forms, with the footer
 * menu closed and open, and of the calculator dialog. The steps share one window and build on each
 * other: the collapsed flag set midway stays on for the later pictures, and an open menu has to be
 * taken away before the next step.
 */
#include "shell_test_support.h"

#include "features/shell/app_shell.h"
#include "features/shell/app_sidebar.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/mobile_shell.h"
#include "features/shell/profile_footer.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"

namespace rurevuru {
namespace {

// Pictures of the sidebar, its menu and the calculator, in both themes.
class SidebarGallery : public test::ShellFixture
{
protected:
    // The arrangement runs once per theme, after the theme is set, so it has to tolerate being run
    // twice on the same window. The name "wide" gives sidebar_wide_light and sidebar_wide_dark.
    void grabBoth(const QString& name, const std::function<void()>& arrange = {})
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            if (arrange)
                arrange();
            test::finishAnimations(&window());
            grab(QStringLiteral("sidebar_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    }
    AppSidebar* sidebar() const { return shell().desktopShell()->sidebar(); }
};

TEST_F(SidebarGallery, WideCollapsedMenusAndCalculator)
{
    startSignedIn();
    resizeWindow(1440, 900);
    go(QStringLiteral("/reference?filter=homebrew&kind=spell&category=leveled"));
    grabBoth(QStringLiteral("wide"));
    grabBoth(QStringLiteral("wide_menu"), [this] {
        // The menu opened for the light picture may still be there for the dark one, and a second
        // toggle would close it.
        if (!sidebar()->footer()->isOpen())
            sidebar()->footer()->toggleMenu();
    });
    // Without this the open menu would carry over into the plain collapsed pictures.
    sidebar()->footer()->removeOverlay();
    state().read(sidebarCollapsedProvider).setCollapsed(true);
    settle();
    test::finishAnimations(&window());
    grabBoth(QStringLiteral("collapsed"));
    grabBoth(QStringLiteral("collapsed_menu"), [this] {
        if (!sidebar()->footer()->isOpen())
            sidebar()->footer()->toggleMenu();
    });
    sidebar()->footer()->removeOverlay();
    grabBoth(QStringLiteral("calculator"), [this] {
        // Same guard as for the menu: the dialog is opened only when it is not already up.
        if (!find(QStringLiteral("calculatorDialog")))
            click(QStringLiteral("topBarCalculator"));
    });
}

} // namespace
} // namespace rurevuru
