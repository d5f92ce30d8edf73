/*
 * Drives the signed-in frame at several window widths and connection states, checks a few measures
 * and grabs pictures of it in the light and dark themes. Set-up leaves a character, three pins and
 * an open character page, so every test starts from the same filled frame. The gallery tests pass
 * through one helper that sets the theme, arranges the layout and ends the animations before it
 * grabs. The tests of the offline pill first let the waiting changes go out online, because set-up
 * itself writes to the store and the expected count has to start at 0.
 */
#include "shell_test_support.h"

#include "data/sheet/sheet_data.h"
#include "features/shell/app_shell.h"
#include "features/shell/online_pill.h"
#include "features/shell/top_bar.h"
#include "state/object_value.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/theme_controller.h"

namespace rurevuru {
namespace {

// Pictures of the frame for a person to look at, in both themes, and the measures of the
// frames they show.
class ShellPictures : public test::ShellFixture
{
protected:
    void SetUp() override
    {
        startSignedIn();
        const test::WindowStore db(state().read(databaseProvider).get());
        SheetData sheet;
        m_character = db.createCharacter(false, QStringLiteral("Ilsa Brightwater"), sheet).uuid;
        db.pin(QStringLiteral("character"), m_character);
        db.pin(QStringLiteral("campaign"), QStringLiteral("c1"));
        db.pin(QStringLiteral("npc"), QStringLiteral("n1"));
        // The pins and the character settle into the frame before the route changes to that
        // character's page.
        settle();
        go(QStringLiteral("/characters/") + m_character);
    }

    void grabBoth(const QString& name, const std::function<void()>& arrange = {})
    {
        // A name such as wide_1440 gives the pictures shell_wide_1440_light and
        // shell_wide_1440_dark.
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            // The arrangement runs again for the second theme, after the theme is set and before
            // the animations are finished, so that a panel it opens is grabbed in its end
            // position.
            if (arrange)
                arrange();
            test::finishAnimations(&window());
            grab(QStringLiteral("shell_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    }

    QString m_character;
};

TEST_F(ShellPictures, TheTopBarIsCompactAt1100Wide)
{
    // The two widths only fix that the change to compact lies somewhere above 1100 and at or below
    // 1440.
    resizeWindow(1440, 900);
    EXPECT_FALSE(topBar()->compact());
    resizeWindow(1100, 900);
    EXPECT_TRUE(topBar()->compact());
}

TEST_F(ShellPictures, WideCompactAndNarrowGallery)
{
    resizeWindow(1440, 900);
    grabBoth(QStringLiteral("wide_1440"));

    resizeWindow(1100, 900);
    grabBoth(QStringLiteral("compact_1100"));

    resizeWindow(800, 900);
    grabBoth(QStringLiteral("narrow_800_sidebar"), [this] {
        // Both switches are set in either arrangement, so neither picture depends on what the one
        // before it left open.
        state().read(mobilePinsOpenProvider).set(false);
        state().read(mobileSidebarOpenProvider).set(true);
        settle();
    });
    grabBoth(QStringLiteral("narrow_800_pins"), [this] {
        state().read(mobileSidebarOpenProvider).set(false);
        state().read(mobilePinsOpenProvider).set(true);
        settle();
    });
}

TEST_F(ShellPictures, OfflineThePillCountsWhatWaits)
{
    resizeWindow(1440, 900);
    auto* pill = find<OnlinePill>(QStringLiteral("onlinePill"));
    const test::WindowStore db(state().read(databaseProvider).get());
    ConnectivityController& connectivity = state().read(connectivityProvider).controller();
    // What waits goes out first; then, offline, two changes wait.
    connectivity.setOnline(true);
    // The fixture's clock has to move on before the waiting changes are seen to go out.
    advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([pill] { return pill->pending() == 0; }));
    connectivity.setOnline(false);
    SheetData sheet;
    db.createCharacter(false, QStringLiteral("Second"), sheet);
    db.createCharacter(false, QStringLiteral("Third"), sheet);
    // One waiting change per created character: the count went to 0 above, so two creations make
    // 2, and both the label and the tooltip must carry that number.
    ASSERT_TRUE(waitUntil([pill] { return pill->pending() == 2; }));
    EXPECT_EQ(pill->label(), QStringLiteral("Offline \u00B7 2"));
    EXPECT_EQ(pill->toolTip(), QStringLiteral("Offline \u2014 2 changes will sync when you reconnect"));
    EXPECT_EQ(pill->height(), OnlinePill::kHeight);
}

TEST_F(ShellPictures, BannerAndOfflinePillGallery)
{
    resizeWindow(1440, 900);
    // The reply has to be in place before the check below asks for it, and the check must be
    // finished before the first picture, or the banner could be missing from it.
    server.service().setVersionReply(Json::parse(
        R"({"version": "1.1.0", "apps_path": "https://example.test/apps",
            "downloads": {"windows": {"available": true, "url": "https://example.test/r-1.1.0.msi"}}})"));
    const QFuture<void> check = state().read(appUpdateProvider).check();
    ASSERT_TRUE(waitUntil([&check] { return check.isFinished(); }));

    auto* pill = find<OnlinePill>(QStringLiteral("onlinePill"));
    const test::WindowStore db(state().read(databaseProvider).get());
    ConnectivityController& connectivity = state().read(connectivityProvider).controller();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        // What waits goes out first; then, offline, two changes wait.
        connectivity.setOnline(true);
        advance(std::chrono::seconds(1));
        ASSERT_TRUE(waitUntil([pill] { return pill->pending() == 0; }));
        connectivity.setOnline(false);
        SheetData sheet;
        db.createCharacter(false, QStringLiteral("Second"), sheet);
        db.createCharacter(false, QStringLiteral("Third"), sheet);
        ASSERT_TRUE(waitUntil([pill] { return pill->pending() == 2; }));
        // As if the theme came from the server, so that it is not one more change waiting.
        state().read(themeModeProvider).setMode(mode, true);
        // One frame more than the transition lasts, so that the picture shows the final colours
        // and not a blend.
        advance(std::chrono::milliseconds(ThemeController::kTransitionMs + ThemeController::kFrameMs));
        // A theme change that counted as a local one would make this 3.
        ASSERT_EQ(pill->pending(), 2);
        const bool light = mode == ThemeMode::light;
        grab(QStringLiteral("shell_banner_offline_") + (light ? "light" : "dark"));
    }
}

} // namespace
} // namespace rurevuru
