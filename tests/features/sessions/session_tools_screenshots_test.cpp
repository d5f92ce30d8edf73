/*
 * Saves pictures of the session page's tool cards, empty and filled, and of the new poll form on
 * both sides of its layout switch. open() stores a session, if asked with a ready-made JSON
 * document, before it goes to the page, so the cards are built from stored data and not by clicks.
 * The tests then resize the window, let the layout settle and save the pictures in both themes.
 */
#include "data/sheet/sheet_data.h"
#include "features/sessions/gifts_card.h"
#include "features/sessions/handouts_card.h"
#include "features/sessions/linked_references_card.h"
#include "features/sessions/new_poll_form.h"
#include "features/sessions/polls_card.h"
#include "features/sessions/related_card.h"
#include "features/sessions/session_detail_screen.h"
#include "features/sessions/stars_wishes_card.h"
#include "state/shell_providers.h"
#include "support/scoped_time_zone.h"
#include "support/test_helpers.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/screenshot.h"

#include <QScrollArea>

namespace rurevuru {
namespace {

using test::kNoon;

// A session's record of the night as the table would leave it.
const char* kFilled = R"({
 "links":[{"kind":"character","uuid":"c1","name":"Ada Lovelace"},{"kind":"npc","uuid":"n1","name":"Abbot Venn"}],
 "polls":[{"type":"Food","multi":true,"question":"Pizza or tacos?","options":["Pizza","Tacos","Both"]},
          {"type":"Decision","multi":false,"question":"Where next?","options":["Dungeon","Tavern"]}],
 "gifts":[{"character_uuid":"c1","character_name":"Ada Lovelace","type":"Item","name":"Potion of Healing"},
          {"character_uuid":"c1","character_name":"Ada Lovelace","type":"Boon","name":"Blessing of the Grove"}],
 "handouts":[{"name":"crypt_map.png","path":"/nowhere/crypt_map.png","caption":"The lower crypt"},
             {"name":"abbot.webp","path":"/nowhere/abbot.webp","caption":""}],
 "related":[{"label":"The Frozen Gate","note":"appeared in"},{"label":"Timeline: Year of Ash","note":""}],
 "stars":{"mine_star":"","mine_wish":"","replies":[
   {"author":"Kim","star":"The bridge fight was tense in the best way.","wish":"More puzzles next time."},
   {"author":"Lee","star":"","wish":"A quieter tavern scene."}]}})";

class SessionToolsGallery : public test::ScreenFixture
{
protected:
    SessionToolsGallery() { clock.setMicros(kNoon); }

    // Returns null if the current page is not a session page; the tests assert on that before they
    // use it. The character and the NPC are created on each call, so a second call in one test
    // creates them again.
    SessionDetailScreen* open(bool filled)
    {
        SheetData sheet;
        db().createCharacter(false, QStringLiteral("Ada Lovelace"), sheet);
        db().createNpc(QStringLiteral("Abbot Venn"), QStringLiteral("{}"));
        const CalendarSession session = db().createSession(
            std::nullopt, std::nullopt, QString(), *Timestamp::parse(QStringLiteral("2025-12-16T19:00:00")),
            QStringLiteral("Session 5"));
        if (filled) {
            SessionChanges changes;
            // The whole record is one JSON text in linksJson, polls, gifts and stars included,
            // despite the field's name.
            changes.linksJson = QString::fromUtf8(kFilled);
            db().updateSession(session.id, session.uuid, true, changes);
        }
        go(QStringLiteral("/calendar/sessions/") + session.uuid);
        settle();
        return qobject_cast<SessionDetailScreen*>(currentPage());
    }

    // Picture names are put together from card, state with width, and theme, as in
    // session_tools_polls_filled_1280_light. The page picture has "page" where the card's name
    // would stand.
    void grabCards(SessionDetailScreen* page, const QString& name)
    {
        const std::pair<const char*, QWidget*> cards[] = {
            {"polls", page->pollsCard()},       {"gifts", page->giftsCard()},
            {"stars", page->starsWishesCard()}, {"links", page->linksCard()},
            {"handouts", page->handoutsCard()}, {"related", page->relatedCard()},
        };
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString suffix =
                mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark");
            for (const auto& [card, widget] : cards)
                test::saveScreenshot(
                    widget,
                    QStringLiteral("session_tools_%1_%2%3").arg(QString::fromLatin1(card), name, suffix));
            // The content widget is taken instead of the scroll area, so the picture is not cut at
            // the window's height of 1000.
            auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("sessionScroll"));
            test::saveScreenshot(scroll->widget(), QStringLiteral("session_tools_page_") + name + suffix);
        }
    }

    test::ScopedTimeZone zone{"America/New_York"};
};

TEST_F(SessionToolsGallery, EveryCardFilledAndEmptyAtTwoWidths)
{
    startSignedIn();
    // Each pass creates its own session and the empty one comes first, so nothing filled in can
    // show in the empty pictures.
    for (const bool filled : {false, true}) {
        SessionDetailScreen* page = open(filled);
        ASSERT_NE(page, nullptr);
        // At 1700 the page is wide enough for Stars & Wishes beside the notes.
        for (const int width : {1280, 900, 1700}) {
            resizeWindow(width, 1000);
            settle();
            grabCards(page, QStringLiteral("%1_%2")
                                .arg(filled ? QStringLiteral("filled") : QStringLiteral("empty"))
                                .arg(width));
        }
    }
}

TEST_F(SessionToolsGallery, PollFormEitherSideOf560)
{
    startSignedIn();
    SessionDetailScreen* page = open(false);
    ASSERT_NE(page, nullptr);
    NewPollForm* form = page->pollsCard()->form();
    // The form's switch goes by the width of the widget that holds the type select, not by the
    // window's, so this is the width to drive to the target.
    QWidget* choices = form->typeSelect()->parentWidget();
    for (const int target : {559, 560}) {
        for (int attempt = 0; attempt < 3 && choices->width() != target; ++attempt) {
            // With choices 600 wide in a window of 1280, the first target asks for 1280 + 559 -
            // 600 = 1239; the later tries correct what the layout made of that.
            resizeWindow(window().width() + target - choices->width(), 1000);
            settle();
        }
        ASSERT_EQ(choices->width(), target);
        // 560 is the first width with the two choices side by side; at 559 they are still stacked.
        EXPECT_EQ(form->isSideBySide(), target == 560);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            test::saveScreenshot(
                form, QStringLiteral("session_tools_poll_form_%1_%2")
                          .arg(target)
                          .arg(mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
    }
}

} // namespace
} // namespace rurevuru
