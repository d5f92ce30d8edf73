/*
 * Drives the session page into a few chosen states and saves pictures of them for a person to
 * compare; the assertions mostly guard the setup. A test signs in, has fill() create a session and
 * open its page, then changes the timer or the window and saves pictures in both themes. The page
 * pointer from fill() is used for the rest of the test, so a test must not leave that page before
 * its last picture.
 */
#include "features/sessions/safety_tools_card.h"
#include "features/sessions/session_detail_screen.h"
#include "features/sessions/signal_tile.h"
#include "state/shell_providers.h"
#include "support/scoped_time_zone.h"
#include "support/test_helpers.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/screenshot.h"

#include <QScrollArea>

namespace rurevuru {
namespace {

using test::kNoon;

// Pictures of the session page to look at, light and dark: the whole page at two window
// widths with the timer running, then locked, and the safety tiles either side of their
// third column.
class SessionGallery : public test::ScreenFixture
{
protected:
    // A fixed start time keeps the clock-dependent parts of the pictures the same from run to run.
    SessionGallery() { clock.setMicros(kNoon); }

    // Sends two safety signals, "Ouch" with a note and "Pause" without typing one, so the safety
    // card has been used before the pictures are taken.
    SessionDetailScreen* fill()
    {
        const Campaign ash = db().createCampaign(QStringLiteral("Tomb of Ash"), QString());
        const CalendarSession session = db().createSession(
            ash.uuid, std::nullopt, QStringLiteral("Bring the crypt map."),
            *Timestamp::parse(QStringLiteral("2025-12-16T19:00:00")), QStringLiteral("Session 5"),
            QStringLiteral("The lich is the abbot."), QStringLiteral("Kim's place"),
            QStringLiteral("The party reaches the frozen gate."));
        go(QStringLiteral("/calendar/sessions/") + session.uuid);
        settle();
        auto* page = qobject_cast<SessionDetailScreen*>(currentPage());
        EXPECT_NE(page, nullptr);
        page->safetyCard()->select(QStringLiteral("Ouch"));
        type(QStringLiteral("safetyNote"), QStringLiteral("The spider scene was a lot for me."));
        click(QStringLiteral("sendSafetyNote"));
        page->safetyCard()->select(QStringLiteral("Pause"));
        click(QStringLiteral("sendSafetyNote"));
        advance(std::chrono::seconds(5)); // the snack bars go
        return page;
    }

    // Saves two pictures per theme: the fixture's grab and, marked "_full", the widget inside the
    // scroll area, which also holds what is scrolled out of view. For "locked_1280" in light these
    // are session_locked_1280_light and session_locked_1280_full_light.
    void grabBoth(SessionDetailScreen* page, const QString& name)
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString suffix =
                mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark");
            grab(QStringLiteral("session_") + name + suffix);
            auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("sessionScroll"));
            test::saveScreenshot(scroll->widget(),
                                 QStringLiteral("session_") + name + QStringLiteral("_full") + suffix);
        }
    }

    test::ScopedTimeZone zone{"America/New_York"};
};

TEST_F(SessionGallery, PageAtTwoWidthsRunningAndLocked)
{
    startSignedIn();
    SessionDetailScreen* page = fill();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(click(QStringLiteral("timerToggle")));
    // 83'000 ms is 1 minute 23 seconds of running time.
    advance(std::chrono::milliseconds(83'000));
    for (const int width : {1280, 900}) {
        resizeWindow(width, 1000);
        grabBoth(page, QStringLiteral("running_") + QString::number(width));
    }
    resizeWindow(1280, 1000);
    ASSERT_TRUE(click(QStringLiteral("timerLock")));
    grabBoth(page, QStringLiteral("locked_1280"));
}

TEST_F(SessionGallery, SafetyTilesEitherSideOfTheThirdColumn)
{
    startSignedIn();
    SessionDetailScreen* page = fill();
    ASSERT_NE(page, nullptr);
    SignalTileGrid* grid = page->safetyCard()->tileGrid();
    for (const int target : {475, 476}) {
        // The grid's width follows the window's less what stands beside it.
        for (int attempt = 0; attempt < 3 && grid->width() != target; ++attempt) {
            // Adds the grid's shortfall to the window's width: a grid of 500 in a window of 1280
            // asks for 1280 + 475 - 500 = 1255. The layout need not pass the change on one to one,
            // hence up to three tries.
            resizeWindow(window().width() + target - grid->width(), 1000);
            settle();
        }
        ASSERT_EQ(grid->width(), target);
        EXPECT_EQ(SignalTileGrid::columnsFor(grid->width()), target == 475 ? 2 : 3);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            test::saveScreenshot(
                page->safetyCard(),
                QStringLiteral("session_tiles_%1_%2")
                    .arg(target)
                    .arg(mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
    }
}

} // namespace
} // namespace rurevuru
