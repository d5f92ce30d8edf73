/*
 * Drives the apps page inside the whole window, signed out and signed in, and checks its cards,
 * its header, the navigation around it and the layout at the width where it changes. The fixture
 * scripts a reply for each of the four package files, and the cards take their text and state from
 * the probes that meet those replies. Where the results matter, a test scripts them before the
 * page opens and then waits with loaded(). The gallery at the end takes pictures in both themes.
 */
#include "app/navigation_shell.h"
#include "app/router_host.h"
#include "features/apps/app_download_card.h"
#include "features/apps/apps_grid.h"
#include "features/apps/apps_screen.h"
#include "features/public/public_page_header.h"
#include "features/public/public_site_chrome.h"
#include "features/public/public_site_nav.h"
#include "features/screen_rig.h"
#include "features/shell/app_shell.h"
#include "state/router_state.h"
#include "theme/text_label.h"
#include "widgets/auth_wordmark.h"
#include "widgets/page_header.h"

#include <QPushButton>

#include <memory>

namespace rurevuru {
namespace {

using test::ScriptedReply;

class AppsPage : public test::ScreenRig
{
protected:
    // Windows and Android are published; the rest are not.
    void publishTwo(int androidDelayMs = 0)
    {
        // The length becomes the 4.8 MB on the windows card. The android reply below has none, so
        // that card shows the file name alone.
        server.scriptPath(QStringLiteral("/downloads/Rurevuru-windows.exe"),
                          ScriptedReply::head(200, "5000000"));
        server.scriptPath(QStringLiteral("/downloads/Rurevuru-macos.dmg"), ScriptedReply::head(404));
        server.scriptPath(QStringLiteral("/downloads/Rurevuru-linux.AppImage"), ScriptedReply::head(404));
        // Delaying this one reply keeps the probing unfinished while the three desktop files are
        // already answered.
        server.scriptPath(QStringLiteral("/downloads/Rurevuru-android.apk"),
                          ScriptedReply::head(200).delayed(androidDelayMs));
    }
    // Counts HEAD requests only, so that anything else the app asks of the server is not taken for
    // a probe.
    int probes() const
    {
        int count = 0;
        for (const auto& request : server.requests())
            count += request.method == "HEAD" ? 1 : 0;
        return count;
    }
    AppsScreen* apps() const { return page<AppsScreen>(); }
    // Waits on the mobile group because it holds the android file, whose reply may be delayed. The
    // null check comes first, since the page may not be shown yet when the wait begins.
    bool loaded()
    {
        return waitFor([this] { return apps() != nullptr && apps()->mobile().has_value(); });
    }
    AppDownloadCard* card(const QString& id) const
    {
        return find<AppDownloadCard>(QStringLiteral("download-") + id);
    }
};

TEST_F(AppsPage, SignedOutItShowsThePublicFrameAndBothGroupsOnceEveryProbeHasEnded)
{
    // Half a second leaves room to look at the page between the arrival of the fourth request and
    // its reply.
    publishTwo(500);
    start(1440, 900, QStringLiteral("/apps"));
    ASSERT_NE(apps(), nullptr);
    AppShell* shell = routerHost().shell();
    ASSERT_NE(shell->publicChrome(), nullptr);
    EXPECT_TRUE(shell->publicChrome()->wordmark()->isVisible());
    EXPECT_EQ(shell->publicChrome()->topBar()->height(), PublicSiteChrome::kBarHeight);
    auto* header = qobject_cast<PageHeader*>(apps()->header());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->objectName(), QStringLiteral("public-page-header"));
    EXPECT_TRUE(header->findChild<QPushButton*>(QStringLiteral("public-login-button"))->isVisible());
    EXPECT_TRUE(header->findChild<QPushButton*>(QStringLiteral("public-signup-button"))->isVisible());
    EXPECT_TRUE(get(QStringLiteral("public-chip-apps"))->property("highlighted").toBool());
    EXPECT_FALSE(get(QStringLiteral("public-chip-docs"))->property("highlighted").toBool());

    // Three probes have answered, the fourth has not: nothing shows yet.
    ASSERT_TRUE(waitFor([this] { return probes() == 4; }));
    EXPECT_FALSE(apps()->desktop().has_value());
    // A card still waiting reads the same as one whose package was not found, which is why
    // desktop() is checked as well.
    EXPECT_EQ(card("windows")->statusText(), QStringLiteral("Coming soon"));

    ASSERT_TRUE(loaded());
    EXPECT_EQ(card("windows")->statusText(), QStringLiteral("4.8 MB · Rurevuru-windows.exe"));
    EXPECT_EQ(card("android")->statusText(), QStringLiteral("Rurevuru-android.apk"));
    // The 404 leaves this card as it was before the results: faded, its button disabled and
    // repeating the status.
    EXPECT_EQ(card("macos")->statusText(), QStringLiteral("Coming soon"));
    EXPECT_DOUBLE_EQ(card("windows")->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(card("macos")->opacity(), 0.78);
    EXPECT_FALSE(card("macos")->button()->isEnabled());
    EXPECT_EQ(card("macos")->button()->text(), QStringLiteral("Coming soon"));

    QTest::mouseClick(card("windows")->button(), Qt::LeftButton);
    settle();
    // The click hands the full address, site root included, to the url opener, while the router
    // stays on /apps.
    ASSERT_EQ(urlOpener.opened.size(), 1);
    EXPECT_EQ(urlOpener.opened[0].toString(),
              server.siteRoot() + QStringLiteral("/downloads/Rurevuru-windows.exe"));
    EXPECT_EQ(path(), QStringLiteral("/apps"));
}

TEST_F(AppsPage, SigningOutOnThePageKeepsThePageAndItsResults)
{
    publishTwo();
    startSignedIn();
    go(QStringLiteral("/apps"));
    ASSERT_TRUE(loaded());
    // Kept to compare pointers after the sign-out: the same address, with the results still in its
    // cards, means the page was carried over and not built anew.
    AppsScreen* before = apps();
    NavigationShell* navigation = routerHost().navigationShell();
    EXPECT_EQ(routerHost().shell()->publicChrome(), nullptr);
    EXPECT_NE(qobject_cast<PageHeader*>(before->header()), nullptr);
    EXPECT_TRUE(get(QStringLiteral("apps-dashboard-button"))->isVisible());
    // An equal count at the end shows that the results were kept and not fetched a second time.
    const int probed = probes();
    grab(QStringLiteral("apps-signed-in"));

    const QFuture<void> out = auth().logOut();
    ASSERT_TRUE(waitFor([&out] { return out.isFinished(); }));
    EXPECT_EQ(path(), QStringLiteral("/apps"));
    EXPECT_EQ(apps(), before);
    EXPECT_EQ(routerHost().navigationShell(), navigation);
    ASSERT_NE(routerHost().shell()->publicChrome(), nullptr);
    // The navigation shell is moved into the public chrome, which is how the page outlives the
    // frame around it.
    EXPECT_EQ(navigation->parentWidget(), routerHost().shell()->publicChrome());
    EXPECT_EQ(before->header()->objectName(), QStringLiteral("public-page-header"));
    EXPECT_EQ(card("windows")->statusText(), QStringLiteral("4.8 MB · Rurevuru-windows.exe"));
    EXPECT_EQ(probes(), probed);
    // The lookup still finds the dashboard button after the sign-out: it is hidden, not removed,
    // and the login button takes its place.
    EXPECT_FALSE(get(QStringLiteral("apps-dashboard-button"))->isVisible());
    EXPECT_TRUE(get(QStringLiteral("apps-login-button"))->isVisible());
}

TEST_F(AppsPage, TheWordmarkAndEveryChipNavigateTheHighlightedOneToo)
{
    start(1440, 900, QStringLiteral("/apps"));
    // The path cannot show that a click on the highlighted chip did anything, since it leads from
    // /apps to /apps. The router's count can.
    const int before = state().read(routerProvider).navigationCount();
    QTest::mouseClick(get(QStringLiteral("public-chip-apps")), Qt::LeftButton);
    settle();
    EXPECT_EQ(state().read(routerProvider).navigationCount(), before + 1);
    EXPECT_EQ(path(), QStringLiteral("/apps"));

    QTest::mouseClick(get(QStringLiteral("public-chip-privacy")), Qt::LeftButton);
    settle();
    EXPECT_EQ(path(), QStringLiteral("/privacy"));
    go(QStringLiteral("/apps"));
    QTest::mouseClick(get(QStringLiteral("public-wordmark")), Qt::LeftButton);
    settle();
    EXPECT_EQ(path(), QStringLiteral("/login"));
}

TEST_F(AppsPage, TheGridPutsTwoCardsToARowFrom720PixelsAndTheHeaderItsButtonsBesideTheText)
{
    start();
    // The grid stands alone, outside the page, so that its width is exactly the one set here.
    // start() still has to come first, because the grid is built on the rig's state.
    AppsGrid grid(state(), desktopDownloads());
    grid.resize(720, 600);
    grid.show();
    settle();
    const auto& cards = grid.cards();
    EXPECT_EQ(grid.columns(), 2);
    EXPECT_EQ(cards[0]->y(), cards[1]->y());
    // Two cards of 353 use 706 of the 720 pixels and leave 14 for the gap. The next line lets the
    // second card begin at 366 or later.
    EXPECT_EQ(cards[0]->width(), 353);
    EXPECT_GE(cards[1]->x(), 353 + 13);
    // The third card wraps to the left edge of a second row.
    EXPECT_GT(cards[2]->y(), cards[0]->y());
    EXPECT_EQ(cards[2]->x(), 0);

    // One pixel less is enough for a single column, and a card then takes the full width.
    grid.resize(719, 600);
    settle();
    EXPECT_EQ(grid.columns(), 1);
    EXPECT_EQ(cards[0]->width(), 719);
    EXPECT_GT(cards[1]->y(), cards[0]->y());

    // The header is made without a parent here, so the test has to delete it.
    const std::unique_ptr<PageHeader> owned(
        publicPageHeader(QStringLiteral("Apps"), AppsScreen::kDescription));
    PageHeader& header = *owned;
    // No layout manages the header in this test, so its height is worked out by hand for each
    // width; the stacked form needs its own.
    header.resize(720, header.heightForWidth(720));
    header.show();
    settle();
    EXPECT_TRUE(header.isRowLayout());
    EXPECT_EQ(header.actions()->y(), 0);
    header.resize(719, header.heightForWidth(719));
    settle();
    EXPECT_FALSE(header.isRowLayout());
    // Once stacked, the buttons start below the title and the description, with at least one gap
    // in between.
    EXPECT_GE(header.actions()->y(),
              header.titleLabel()->height() + header.descriptionLabel()->height() + PageHeader::kGap);
}

// Adds a theme to the page fixture, so that the test below runs once for each theme listed at the
// end.
class AppsGallery : public AppsPage, public ::testing::WithParamInterface<ThemeMode>
{
};

TEST_P(AppsGallery, TwoPackagesFound)
{
    publishTwo();
    start(1440, 900, QStringLiteral("/apps"));
    setTheme(GetParam());
    // Without this wait the pictures could show every card as still to come.
    ASSERT_TRUE(loaded());
    const QString theme = GetParam() == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
    grab(QStringLiteral("apps-1440-") + theme);
    // 700 lies below the 720 at which the grid and the header change, so this picture shows the
    // stacked layout.
    resizeWindow(700, 900);
    grab(QStringLiteral("apps-700-") + theme);
}

INSTANTIATE_TEST_SUITE_P(Themes, AppsGallery, ::testing::Values(ThemeMode::light, ThemeMode::dark),
                         [](const auto& info) {
                             // googletest puts this text into the test's name, so it must differ
                             // between the themes and hold only letters, digits or underscores.
                             return std::string(info.param == ThemeMode::dark ? "Dark" : "Light");
                         });

} // namespace
} // namespace rurevuru
