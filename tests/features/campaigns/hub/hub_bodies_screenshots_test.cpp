/*
 * Renders the hub to screenshots in the light and the dark theme. Whole-window pictures go through
 * the signed-in app and its store, while single bodies are built directly from JSON literals and
 * shown in a bare frame. Both helpers name a picture "hub_", then the caller's name, then the
 * theme suffix, so each call passes a name of its own. The tests state no expectations about what
 * the pictures contain.
 */
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/sections/achievements_hub_body.h"
#include "features/campaigns/hub/sections/astrology_body.h"
#include "features/campaigns/hub/sections/campaign_notes_hub_body.h"
#include "features/campaigns/hub/sections/safety_hub_body.h"
#include "features/campaigns/hub/sections/safety_signal_card.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/screenshot.h"
#include "support/ui/widget_driver.h"

#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace rurevuru {
namespace {

// Pictures of the hub bodies, in both themes: the whole hub for the sessions card, and
// single bodies at the widths where their layouts switch.
class HubBodiesGallery : public test::ScreenFixture
{
protected:
    // Switches the theme on the window that is already open. Animations are run to their end
    // before the grab, so that a picture does not catch a half-finished transition.
    void grabWindow(const QString& name)
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            test::finishAnimations(&window());
            grab(QStringLiteral("hub_") + name + suffix(mode));
        }
    }

    // A body on its own, `width` wide and as tall as it asks to be.
    void grabBody(const QString& name, int width, const std::function<QWidget*()>& make)
    {
        // `make` is called once per theme, because the frame owns the body and deletes it at the
        // end of each round. A single widget passed in could not be used twice. The theme is set
        // before the body is built.
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            auto frame = std::make_unique<QWidget>();
            frame->setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(frame.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(make());
            // Takes up spare height, so a body shorter than the frame stays at the top instead of
            // being stretched.
            layout->addStretch(1);
            // The final height is known only after a first layout at this width, so the frame is
            // shown at 100 and then resized. A body that needs 340 at width 720 gives a 720 by 340
            // picture; one that needs 60 stays at 100.
            frame->resize(width, 100);
            frame->show();
            test::settleEvents();
            frame->resize(width, std::max(100, layout->totalHeightForWidth(width)));
            test::settleEvents();
            test::finishAnimations(frame.get());
            test::saveScreenshot(frame.get(), QStringLiteral("hub_") + name + suffix(mode));
        }
    }

    static QString suffix(ThemeMode mode)
    {
        return mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark");
    }
};

TEST_F(HubBodiesGallery, SessionsCardAsOwnerAndAsPlayer)
{
    startSignedIn();
    resizeWindow(1440, 900);
    Campaign campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString(), QStringLiteral("{}"));
    const CalendarSession first =
        db().createSession(campaign.uuid, std::nullopt, QString(), *Timestamp::parse("2025-02-01T18:00:00"),
                           QStringLiteral("The drowned mill"), QString(), QStringLiteral("Rin's flat"),
                           QStringLiteral("The party follows the miller's debts to a flooded cellar."));
    db().createSession(campaign.uuid, std::nullopt, QString(), *Timestamp::parse("2025-03-01T18:30:00"),
                       QStringLiteral("Ashes at dawn"));
    db().updateSession(first.id, first.uuid, true);
    go(QStringLiteral("/campaigns/") + campaign.uuid);
    settle();
    grabWindow(QStringLiteral("sessions_owner"));
    // Saved while the hub is open, so the second picture shows the same page redrawn for a player.
    db().saveCampaign(campaign, QStringLiteral(R"({"role":"Player","owner_username":"gm"})"));
    settle();
    grabWindow(QStringLiteral("sessions_player"));
}

TEST_F(HubBodiesGallery, AstrologySafetyAchievementsAndNotes)
{
    startSignedIn();
    const Json omens = Json::parse(R"([{"name":"Red comet","notes":"Seen over the keep","element":"Fire"}])");
    // 899 and 900 are neighbours so that the pictures show the layout on each side of a switch.
    for (const int width : {639, 899, 900}) {
        // The callback ignores its argument, so nothing is stored. Capturing by reference is fine
        // because grabBody() calls the lambda before it returns.
        grabBody(QStringLiteral("astrology_") + QString::number(width), width,
                 [&] { return new AstrologyBody(omens, [](Json) {}); });
    }
    // Covers two shapes of message: one with an empty note, and one with a reply but no time.
    const Json messages = Json::parse(R"([{"signal":"Fade","note":"","at":"2025-01-01T12:00:00.000"},)"
                                      R"({"signal":"Note","note":"Spiders, please","gm_reply":"Noted."}])");
    for (const int width : {719, 720}) {
        grabBody(QStringLiteral("safety_") + QString::number(width), width, [&] {
            auto* body = new SafetyHubBody(messages, clock, [](Json) {});
            // Each call builds a new body, so the signal has to be chosen again to show a selected
            // card beside the others.
            body->cards()[3]->click();
            return body;
        });
    }
    const Json awards =
        Json::parse(R"([{"name":"Dragonslayer","notes":"For the bridge.","summary":"Session 4",)"
                    R"("awarded_to":["The party","Rin"],"status":"Earned"}])");
    grabBody(QStringLiteral("achievement"), 720,
             [&] { return new AchievementsHubBody(awards, {QStringLiteral("Rin")}, [](Json) {}); });
    // The second note has no author and a time that is no date, so the picture shows how the feed
    // copes with both.
    const Json notes = Json::parse(R"([{"author":"Rin","body":"Bring rope.","at":"2025-03-01T15:04:00Z"},)"
                                   R"({"body":"Lines and veils agreed.","at":"yesterday"}])");
    grabBody(QStringLiteral("notes_feed"), 720,
             [&] { return new CampaignNotesHubBody(notes, QStringLiteral("Rin"), clock, [](Json) {}); });
}

} // namespace
} // namespace rurevuru
