/*
 * Exercises the shared screen fixture itself: a signed-out run with overlays and file dialogs, a
 * sign-in and sign-out through the test server, and window grabs in both themes. Each test begins
 * with startSignedOut or startSignedIn, and the later steps act on whatever page is then on
 * screen. Answers come back through callbacks into locals, so each test checks both what the
 * helper reports and what the program received.
 */
#include "support/ui/screen_fixture.h"

#include "features/shell/pins_rail.h"
#include "state/auth_controller.h"
#include "state/object_value.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_tokens.h"
#include "ui/route_page.h"
#include "widgets/app_confirm.h"
#include "widgets/app_popup_menu.h"
#include "widgets/overlay_host.h"
#include "widgets/snack_bar.h"

#include <QImage>

#include <optional>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

class ScreenFixtureTest : public test::ScreenFixture
{
};

TEST_F(ScreenFixtureTest, SignedOutTheSignInPageAnswersOverlaysAndFileDialogs)
{
    startSignedOut();
    EXPECT_EQ(currentPath(), QStringLiteral("/login"));
    EXPECT_EQ(currentPageName(), QStringLiteral("LoginScreen"));
    EXPECT_EQ(find<RoutePage>(QStringLiteral("LoginScreen")), currentPage());
    EXPECT_EQ(find(QStringLiteral("noSuchWidget")), nullptr);
    go(QStringLiteral("/campaigns"));
    EXPECT_EQ(currentPath(), QStringLiteral("/login")) << "signed out, the shell stays closed";

    // Empty means not answered yet, which a plain bool could not tell from a refusal. The reset
    // between the two dialogs keeps the first answer from passing for the second.
    std::optional<bool> answer;
    showAppConfirm(currentPage(), QStringLiteral("Delete the campaign?"), [&](bool ok) { answer = ok; });
    ASSERT_TRUE(confirm());
    EXPECT_EQ(answer, true);
    answer.reset();
    showAppConfirm(currentPage(), QStringLiteral("Delete the campaign?"), [&](bool ok) { answer = ok; });
    ASSERT_TRUE(cancelConfirm());
    EXPECT_EQ(answer, false);
    EXPECT_EQ(overlay(), nullptr);

    // Starts at -1, which is no entry's index, so the 2 below (Light 0, Dark 1, System 2) can only
    // come from the callback.
    int chosen = -1;
    showChoiceMenu(currentPage(), {QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("System")},
                   0, [&](int index) { chosen = index; });
    ASSERT_TRUE(pickMenu(QStringLiteral("System")));
    EXPECT_EQ(chosen, 2);

    // A snack bar in the program's window closes on the fixture's timers.
    showSnackBar(currentPage(), QStringLiteral("Saved"));
    ASSERT_NE(currentSnackBar(currentPage()), nullptr);
    // The two steps pin the closing to 4000 ms exactly: still open at 3999, gone one millisecond
    // later.
    advance(3999ms);
    EXPECT_NE(currentSnackBar(currentPage()), nullptr);
    advance(1ms);
    EXPECT_EQ(currentSnackBar(currentPage()), nullptr);

    fileDialogs.saveAnswer = folder.path() + QStringLiteral("/export.json");
    FileDialogs& dialogs = state().read(fileDialogsProvider).get();
    EXPECT_EQ(
        dialogs.saveFile(QStringLiteral("Export"), QStringLiteral("campaign.json"), {QStringLiteral("json")}),
        fileDialogs.saveAnswer);
    // Only a save answer was set, so opening gives nullopt, yet the request is still recorded: two
    // in all, the save first.
    EXPECT_EQ(dialogs.openFile(QStringLiteral("Import"), {QStringLiteral("json")}), std::nullopt);
    ASSERT_EQ(fileDialogs.requests.size(), 2u);
    EXPECT_EQ(fileDialogs.requests[0].suggestedName, QStringLiteral("campaign.json"));
}

TEST_F(ScreenFixtureTest, SignedInThroughTheServerThenSignedOut)
{
    startSignedIn();
    EXPECT_TRUE(auth().isSignedIn());
    EXPECT_EQ(auth().user()->email, QString::fromLatin1(kEmail));
    EXPECT_EQ(currentPath(), QStringLiteral("/"));
    EXPECT_EQ(currentPageName(), QStringLiteral("DashboardScreen"));
    EXPECT_EQ(server.requestsTo(QStringLiteral("login")).size(), 1);
    EXPECT_FALSE(server.requestsTo(QStringLiteral("pull")).isEmpty());

    go(QStringLiteral("/campaigns"));
    EXPECT_EQ(currentPageName(), QStringLiteral("CampaignsScreen"));
    ASSERT_NE(get<RoutePage>(QStringLiteral("CampaignsScreen")), nullptr);

    // Signing out is asynchronous: wait for the future, then settle so the router has moved before
    // the page is read.
    const QFuture<void> signOut = auth().logOut();
    ASSERT_TRUE(waitUntil([&signOut] { return signOut.isFinished(); }));
    settle();
    EXPECT_EQ(currentPageName(), QStringLiteral("LoginScreen"));
}

TEST_F(ScreenFixtureTest, GrabsTheWindowInTheLightAndTheDarkTheme)
{
    startSignedIn();
    // The expected image size and the sampled column below are worked out from 1100 by 700, so
    // change them together.
    resizeWindow(1100, 700);
    go(QStringLiteral("/campaigns"));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        const bool light = mode == ThemeMode::light;
        const QString path = grab(QStringLiteral("screen_fixture_campaigns_") +
                                  (light ? QStringLiteral("light") : QStringLiteral("dark")));
        ASSERT_FALSE(path.isEmpty());
        const QImage image(path);
        // The image is in device pixels: at a ratio of 2 it must be 2200 by 1400.
        ASSERT_EQ(image.size(), QSize(1100, 700) * image.devicePixelRatio());
        // The page's background at the bottom right, just left of the pins rail, away from
        // the sidebar and the text.
        const qreal scale = image.devicePixelRatio();
        // The column is scaled from logical units, while the row is simply 4 device pixels above
        // the bottom edge.
        const QColor background =
            image.pixelColor(int((1100 - PinsRail::kWidth - 4) * scale), image.height() - 4);
        EXPECT_EQ(background.rgb(), (light ? AppTokens::light() : AppTokens::dark()).background.rgb());
    }
}

} // namespace
} // namespace rurevuru
