/*
 * Puts the combat page into a series of states and saves pictures of it in light and dark, in a
 * wide and a narrow window. Each test signs in, prepares its fights through the store and the
 * page, and calls settle() so that the page has taken in the writes before it is read or pictured.
 * An assertion ahead of the pictures ends a test that did not reach its state, so no picture of
 * the wrong state is saved. The card tests share one roster built by cardStates() and address its
 * cards by row number, which ties them to its initiative values.
 */
#include "features/combat/combat_log_card.h"
#include "features/combat/combat_screen.h"
#include "features/combat/combat_page_fixture.h"
#include "features/combat/combat_sidebar.h"
#include "features/combat/combatant_card.h"
#include "features/combat/encounter_main.h"
#include "widgets/app_text_field.h"

#include "support/ui/screen_fixture.h"
#include "support/ui/screenshot.h"
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace rurevuru {
namespace {

class CombatScreenshotsTest : public test::CombatPageFixture
{
protected:
    // The returned page is looked up after settle(), once the navigation has had time to build it.
    // Fights written before this call are there when the page first loads; later ones need a
    // settle() of their own.
    CombatScreen* open()
    {
        go(QStringLiteral("/combat"));
        settle();
        return get<CombatScreen>(QStringLiteral("CombatScreen"));
    }

    // Saves four pictures for one name: "live" gives combat_live_1440_light,
    // combat_live_1440_dark, combat_live_800_light and combat_live_800_dark. Two tests using the
    // same name would ask for the same pictures. The window is left 800 wide and dark afterwards.
    void grabAll(const QString& name)
    {
        for (const int width : {1440, 800}) {
            resizeWindow(width, 1500);
            for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
                setTheme(mode);
                grab(QStringLiteral("combat_%1_%2_%3")
                         .arg(name)
                         .arg(width)
                         .arg(mode == ThemeMode::light ? "light" : "dark"));
            }
        }
    }

    // Returns the uuid of the fight it starts, because the test of ended cards has to open that
    // same fight again after ending it.
    QString cardStates(CombatScreen* page);

    // Two ended fights of the campaign, to list.
    void savedFights(const Campaign& campaign)
    {
        // Each fight is ended before the next is made, so this leaves no running fight behind and
        // a test can still start its own.
        for (const char* name : {"Goblin ambush on the Old Road", "Cellar rats"}) {
            const Encounter e = db().createEncounter(QLatin1String(name), campaign.uuid);
            db().addCombatant(e.uuid, QStringLiteral("Goblin"), QStringLiteral("custom"), 12, 13, 7, 7);
            db().logCombat(e.uuid, QStringLiteral("R1 Encounter started"));
            db().endEncounter(e.uuid);
            // One day in milliseconds (24 x 60 x 60 x 1000), so the two fights fall on different
            // days.
            clock.advanceMillis(86'400'000);
        }
    }
};

TEST_F(CombatScreenshotsTest, GalleryLiveFight)
{
    startSignedIn();
    const Campaign saga = db().createCampaign(QStringLiteral("The Drowned Bells"), QString());
    savedFights(saga);
    CombatScreen* page = open();
    page->startEncounter(QStringLiteral("Bridge at Karsk"));
    // The optional is read without a check, which relies on startEncounter having selected the new
    // fight.
    const QString uuid = *page->selectedUuid();
    // Name, initiative, HP and maximum HP. The initiatives already fall from 19 to 6, and the rows
    // include one at 0 HP, one at full HP and one with a name long enough to strain the layout.
    const std::vector<std::tuple<const char*, int, int, int>> foes = {
        {"Ada Brightwater", 19, 24, 31},
        {"Bram", 17, 9, 22},
        {"Goblin boss", 14, 0, 21},
        {"Goblin archer", 11, 7, 7},
        {"Cyl the Unready, Keeper of the Long Winter Lanterns", 6, 12, 18}};
    for (const auto& [name, init, hp, max] : foes) {
        db().addCombatant(uuid, QLatin1String(name), QStringLiteral("custom"), init, 13, hp, max);
        db().logCombat(
            uuid,
            QStringLiteral("R1 %1 joined (Initiative %2, HP %3/%4)").arg(name).arg(init).arg(hp).arg(max));
    }
    // The combatants went straight into the store, so the page has to take them in before the
    // turns can move over them.
    settle();
    // Thirteen steps over five combatants are two full passes and three more, which fits the R3 in
    // the lines logged next.
    for (int i = 0; i < 13; ++i)
        page->nextTurn();
    db().logCombat(uuid, QStringLiteral("R3 Goblin boss took 21 (HP 0/21)"));
    db().logCombat(uuid,
                   QStringLiteral("R3 The bridge groans; anyone on it next round\nmakes a DC 12 Dex save."));
    settle();
    ASSERT_TRUE(page->shownEncounter() && page->shownEncounter()->isActive);
    grabAll(QStringLiteral("live"));
}

TEST_F(CombatScreenshotsTest, GallerySavedFight)
{
    startSignedIn();
    const Campaign saga = db().createCampaign(QStringLiteral("The Drowned Bells"), QString());
    savedFights(saga);
    CombatScreen* page = open();
    auto query = db().watchEncounters();
    query->start();
    // Both stored fights have ended, so the assertion below holds whichever of them the query
    // lists first.
    page->openEncounter(query->result().front().uuid);
    settle();
    ASSERT_TRUE(page->shownEncounter() && !page->shownEncounter()->isActive);
    grabAll(QStringLiteral("saved"));
}

// The log box alone, live and saved, at its top and scrolled: rounds of their own and a
// line that follows the current round, a text that wraps and one with a line feed.
TEST_F(CombatScreenshotsTest, GalleryLogBox)
{
    startSignedIn();
    CombatScreen* page = open();
    page->startEncounter(QStringLiteral("Bridge at Karsk"));
    const QString uuid = *page->selectedUuid();
    // Eight lines to a round: i = 0 to 7 log as R1, 8 to 15 as R2 and 16 to 23 as R3. For i = 23
    // the line is "R3 Goblin 23 took 3 (HP 9/12)".
    for (int i = 0; i < 24; ++i)
        db().logCombat(uuid, QStringLiteral("R%1 Goblin %2 took %3 (HP %4/12)")
                                 .arg(i / 8 + 1)
                                 .arg(i)
                                 .arg(i % 5)
                                 .arg(12 - i % 5));
    db().logCombat(uuid, QStringLiteral("Lantern light flickers across the water"));
    db().logCombat(uuid,
                   QStringLiteral("R3 The bridge groans; anyone on it next round makes a DC 12 Dexterity "
                                  "saving throw or falls into the river below and is swept downstream"));
    db().logCombat(uuid, QStringLiteral("R3 Note:\nthe archer is out of arrows"));
    settle();
    for (int i = 0; i < 3; ++i)
        page->nextTurn();
    settle();
    CombatLogCard* card = page->sidebar()->logCard();
    // Saves the card alone rather than the window, once per theme. The scroll position is left to
    // the caller, so both themes show the same part of the log.
    const auto grabBox = [&](const QString& name) {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            test::saveScreenshot(
                card,
                QStringLiteral("combat_log_%1_%2").arg(name, mode == ThemeMode::light ? "light" : "dark"));
        }
    };
    // Found by object name, so renaming the scroll area in the card ends the test at the assertion
    // below instead of at a null pointer.
    auto* box = card->findChild<QAbstractScrollArea*>(QStringLiteral("combatLogScroll"));
    ASSERT_TRUE(box);
    resizeWindow(1440, 1500);
    grabBox(QStringLiteral("top"));
    // Qt holds a scroll value within the bar's range, so a log too short to reach 57 would be
    // pictured at its end instead.
    box->verticalScrollBar()->setValue(57);
    grabBox(QStringLiteral("scrolled"));
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    grabBox(QStringLiteral("end"));
    // No scroll call follows this resize: the narrow pictures show where the box comes to rest
    // after having been at its end in the wide window.
    resizeWindow(800, 1500);
    grabBox(QStringLiteral("narrow"));
}

TEST_F(CombatScreenshotsTest, GalleryStartCard)
{
    startSignedIn();
    const Campaign saga = db().createCampaign(QStringLiteral("The Drowned Bells"), QString());
    savedFights(saga);
    // The pin needs a uuid, so a lambda called on the spot runs the query and hands back the last
    // fight listed. Pinning comes before open(), so the page loads with it in place.
    db().pin(QStringLiteral("encounter"), [&] {
        auto q = db().watchEncounters();
        q->start();
        return q->result().back().uuid;
    }());
    CombatScreen* page = open();
    // With only ended fights stored, the page must not open one by itself, or the start card would
    // not be in the picture.
    ASSERT_FALSE(page->shownEncounter());
    grabAll(QStringLiteral("start"));
}

// A fight with a card in every state: the current one, a hidden one, one down with two
// saves and three conditions (one not in the table) and its panel open, one without a
// maximum, and a name that holds markup and a line break.
QString CombatScreenshotsTest::cardStates(CombatScreen* page)
{
    page->startEncounter(QStringLiteral("Bridge at Karsk"));
    const QString uuid = *page->selectedUuid();
    const test::WindowStore db = this->db();
    // The initiatives 19, 17, 12 and 4 fix the rows: Ada 0, the mastiff 1, Bram 2 and the wisp 3.
    // Changing one can make the row lookups here and in the tests hit another card.
    db.addCombatant(uuid, QStringLiteral("Ada Brightwater"), QStringLiteral("character"), 19, 16, 24, 31,
                    false, QStringLiteral("c-1"));
    db.addCombatant(uuid, QStringLiteral("Shadow mastiff"), QStringLiteral("custom"), 17, 12, 33, 33, true);
    db.addCombatant(uuid, QStringLiteral("Bram"), QStringLiteral("npc"), 12, 13, 0, 22, false,
                    QStringLiteral("n-1"));
    db.addCombatant(uuid, QStringLiteral("Wisp <b>lantern</b>\nsecond line"), QStringLiteral("custom"), 4, 11,
                    5, 0);
    settle();
    // The lambda returns the list by value and the loop keeps that copy alive, so it may outlast
    // the query that produced it.
    for (const Combatant& c : [&] {
             auto q = db.watchCombatants(uuid);
             q->start();
             return q->result();
         }()) {
        if (c.name != QLatin1String("Bram"))
            continue;
        CombatantChanges changes;
        changes.deathSavesSuccess = 2;
        changes.deathSavesFail = 1;
        changes.conditions = QStringLiteral(R"(["Prone","Poisoned","Hexed by the Grey Witch"])");
        db.updateCombatant(c.id, changes);
    }
    settle();
    // Row 2 is Bram by initiative. The rows are fetched after settle(), when the page has taken in
    // his saves and conditions.
    CombatantCard* bram = page->roster()->rows().at(2);
    bram->setConditionsOpen(true);
    // Only fills the field; no button is pressed, so Bram's HP stays at 0.
    bram->amountField()->setText(QStringLiteral("7"));
    return uuid;
}

TEST_F(CombatScreenshotsTest, GalleryCombatantCards)
{
    startSignedIn();
    CombatScreen* page = open();
    cardStates(page);
    // Runs the animations to their end, so the pictures do not catch a card halfway through a
    // change.
    test::finishAnimations(&window());
    ASSERT_TRUE(page->roster()->rows().at(0)->isCurrent());
    grabAll(QStringLiteral("cards"));
}

TEST_F(CombatScreenshotsTest, GalleryCombatantCardsEnded)
{
    startSignedIn();
    CombatScreen* page = open();
    const QString uuid = cardStates(page);
    page->endEncounter();
    // Ending the fight is followed by opening it by uuid, so that its cards are shown again as
    // those of an ended fight.
    page->openEncounter(uuid);
    settle();
    test::finishAnimations(&window());
    ASSERT_FALSE(page->roster()->rows().at(0)->isLive());
    grabAll(QStringLiteral("cards_ended"));
}

TEST_F(CombatScreenshotsTest, GalleryEditCombatant)
{
    startSignedIn();
    CombatScreen* page = open();
    cardStates(page);
    // Row 1 is the hidden mastiff, so the edit form is pictured with a hidden combatant's values.
    ASSERT_TRUE(
        test::click(page->roster()->rows().at(1)->findChild<QPushButton*>(QStringLiteral("combatantEdit"))));
    settle();
    test::finishAnimations(&window());
    grabAll(QStringLiteral("edit_combatant"));
}

} // namespace
} // namespace rurevuru
