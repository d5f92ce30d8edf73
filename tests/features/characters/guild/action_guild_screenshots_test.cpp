/*
 * Opens the action guild page in a real window and saves pictures of a row of states at each
 * width, every one in light and in dark. The states build on one another: the pins and the open
 * hub left by one step are part of the next picture, so the steps can't be reordered freely.
 * Before each set of pictures the view is settled, and in the hub states it is first panned to the
 * hub in question.
 */
#include "support/ui/screen_fixture.h"

#include "features/characters/guild/action_guild_screen.h"
#include "features/characters/guild/guild_map.h"
#include "widgets/zoom_viewport.h"

#include <QGraphicsView>

#include "server/seed_catalog_record.h"
#include "state/preference_controllers.h"
#include <cmath>

namespace rurevuru {
namespace {

// Pictures of the action guild in both themes, at 1440, 1400, 900 and 800 wide: the timing hub with
// pins, Actions with eight overlapping options, and Conditions.
class ActionGuildGallery : public test::ScreenFixture
{
protected:
    void SetUp() override
    {
        // The server gets its catalog before the test body signs in, because the test later waits
        // for a spell list that is not empty.
        const server::CatalogRecord seed = server::seedCatalogRecord();
        server.service().setCatalog(seed.entries, seed.favorites, QStringLiteral("2"));
    }

    // The view panned so that the hub and its fan stand in the middle.
    static void showHub(ActionGuildScreen* screen, int index)
    {
        // The target lies 60 units outward from the hub, between the hub and its fan. Hub 0 at
        // (600, 190) points straight up, so its target is (600, 130).
        const double angle = guild::hubAngle(index);
        const QPointF target =
            guild::GuildMap::hubPos(index) + 60 * QPointF(std::cos(angle), std::sin(angle));
        ZoomViewport* viewport = screen->map()->viewport();
        const QPointF middle = QRectF(viewport->view()->viewport()->rect()).center();
        // A plain translation keeps the scale at 1, so pictures of different hubs show boxes at
        // the same size.
        viewport->setTransform(QTransform::fromTranslate(middle.x() - target.x(), middle.y() - target.y()));
    }

    void grabBoth(const QString& name)
    {
        // The loop ends in dark, so the steps between two calls run in the dark theme until the
        // next call sets light again.
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            grab(QStringLiteral("guild_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
        }
    }
};

TEST_F(ActionGuildGallery, TimingActionsAndConditions)
{
    startSignedIn();
    for (const int width : {1440, 1400, 900, 800}) {
        resizeWindow(width, 900);
        go(QStringLiteral("/characters/action-guild"));
        ASSERT_TRUE(waitUntil([this] { return currentPageName() == QStringLiteral("ActionGuildScreen"); }));
        auto* screen = qobject_cast<ActionGuildScreen*>(currentPage());
        // The page can be current before its catalog has arrived, and a picture taken then would
        // show hubs without their entries.
        ASSERT_TRUE(waitUntil([screen] { return !screen->catalogOf(QStringLiteral("spell")).empty(); }));
        settle();
        const QString size = QString::number(width);
        // The view the page opens with, as Reset view gives it back.
        grabBoth(QStringLiteral("opened_") + size);
        screen->togglePin(QStringLiteral("timing"), QStringLiteral("action"));
        screen->togglePin(QStringLiteral("timing"), QStringLiteral("move"));
        showHub(screen, 0);
        settle();
        grabBoth(QStringLiteral("timing_") + size);
        // Pinning in another hub also makes that hub the active one, so no openHub call is needed
        // here. The index given to showHub must name the same hub: 1 is move.
        screen->togglePin(QStringLiteral("move"), QStringLiteral("dodge"));
        showHub(screen, 1);
        settle();
        grabBoth(QStringLiteral("actions_") + size);

        // No pin is toggled in this state, so the hub has to be opened explicitly.
        screen->openHub(QStringLiteral("condition"));
        showHub(screen, 5);
        settle();
        grabBoth(QStringLiteral("conditions_") + size);
        go(QStringLiteral("/characters"));
        settle();
    }
}

} // namespace
} // namespace rurevuru
