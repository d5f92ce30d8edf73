/*
 * Drives the combat page end to end: a test seeds the store, opens the page, presses its controls
 * by object name or calls its methods, then compares the stored encounters, rosters and log lines
 * with what the widgets show. Writes reach the page asynchronously, so settle() has to run between
 * an action and the checks on its result, and steps left unsettled on purpose test overlapping
 * work. Dice, file dialogs and the clock are faked so that initiatives, downloads and snack bars
 * come out the same each run. A few tests near the end build a single widget without the page to
 * probe its layout limits.
 */
#include "data/store/app_database.h"
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "data/store/sqlite_statement.h"
#include "features/combat/add_combatant_card.h"
#include "features/combat/card_spot.h"
#include "features/combat/combat_header.h"
#include "features/combat/combat_log_card.h"
#include "features/combat/combat_screen.h"
#include "features/combat/combat_page_fixture.h"
#include "features/combat/combat_sidebar.h"
#include "features/combat/combatant_card.h"
#include "features/combat/combatant_edit_dialog.h"
#include "features/combat/encounter_area.h"
#include "features/combat/encounter_links.h"
#include "features/combat/encounter_main.h"
#include "features/combat/no_active_encounter.h"
#include "state/combat_providers.h"
#include "support/store_fixture.h"
#include "support/ui/screen_fixture.h"
#include "support/ui/widget_driver.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "ui/list_row_view.h"
#include "ui/number_field_check.h"
#include "widgets/app_check_item.h"
#include "widgets/app_text_field.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/section_card.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace rurevuru {
namespace {

using Turn = std::pair<std::int64_t, std::int64_t>;

using test::readNow;

// Adds combat shorthand to the page fixture. The readers query the store anew at each call and
// return values, so an Encounter or roster kept from before an action does not follow later
// writes; call the reader again after settling.
class CombatScreenTest : public test::CombatPageFixture
{
protected:
    // May be called again within a test to come back from another page. The route then leads to
    // the same CombatScreen, so pointers taken from it earlier stay usable, which the saved
    // encounter test relies on.
    CombatScreen* open()
    {
        go(QStringLiteral("/combat"));
        settle();
        return get<CombatScreen>(QStringLiteral("CombatScreen"));
    }

    std::vector<Encounter> encounters() { return readNow(db().watchEncounters()); }
    // An unknown uuid records a failure but does not stop the test: the caller goes on with a
    // default Encounter, so checks that follow the first failure may fail merely as a result of
    // it.
    Encounter stored(const QString& uuid)
    {
        for (const Encounter& e : encounters()) {
            if (e.uuid == uuid)
                return e;
        }
        ADD_FAILURE() << "no encounter " << uuid.toStdString();
        return {};
    }
    std::vector<Combatant> roster(const QString& uuid) { return db().combatantsOf(uuid); }
    // Gives the messages as stored, with their round prefix, such as "R1 Encounter started". The
    // log card shows the same line split in two, "R1" as the label and the rest as text, so
    // expectations for the two differ.
    QStringList log(const QString& uuid)
    {
        QStringList lines;
        for (const CombatLog& line : readNow(db().watchCombatLog(uuid)))
            lines << line.message;
        return lines;
    }
    // Every roll from now on answers these d20 faces in turn (the last one again after).
    void rolls(std::deque<int> faces)
    {
        // The random source counts from zero while a die counts from one: faces {11, 4, 6} are
        // queued as {10, 3, 5} and come out of the roll as 11, 4 and 6 again. The deque is a copy,
        // so the caller's values are not touched.
        for (int& face : faces)
            face -= 1;
        random = test::FakeRandomSource(std::move(faces));
    }
    // An active encounter with these custom foes, shown on the page.
    QString liveEncounter(CombatScreen* page, const std::vector<std::pair<QString, int>>& foes)
    {
        // startEncounter selects the new encounter before it returns, which is why the uuid can be
        // read without settling first. The foes are then written straight to the store, past the
        // form and its dice, so their initiatives are exactly those passed in.
        page->startEncounter(QStringLiteral("Bridge"));
        const QString uuid = *page->selectedUuid();
        for (const auto& [name, initiative] : foes)
            db().addCombatant(uuid, name, QStringLiteral("custom"), initiative, 12, 7, 7);
        settle();
        return uuid;
    }
    void space(QWidget* target, bool autoRepeat = false)
    {
        // A real key press reaches a widget as these three events. The override offers the key to
        // the widget ahead of shortcuts, and a Qt button clicks on the release, so leaving either
        // out would not show whether Space steps the turn or presses the button. Sending them
        // directly to the target needs no focus there.
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
            QApplication::sendEvent(target, &event);
        }
        settle();
    }
    QString visibleButtons()
    {
        QStringList names;
        // Visibility is asked relative to the parent, so a button counts by its own hidden flag
        // even if something further up is not shown. Children without an object name are skipped,
        // and the names come in the order of the widget tree, which the expected string depends
        // on.
        for (QWidget* w : get(QStringLiteral("combatActions"))->findChildren<QWidget*>()) {
            if (w->isVisibleTo(w->parentWidget()) && !w->objectName().isEmpty())
                names << w->objectName();
        }
        return names.join(QLatin1Char(','));
    }
};

TEST_F(CombatScreenTest, StartsInTheFirstCampaignByNameWithABlankName)
{
    startSignedIn();
    // The campaigns are created in the reverse of their name order. Picking the first one created
    // would open on "brine", so finding "Ashes" in the description proves that the name decides.
    // Each gets one ended encounter, and the start card must list just one of the two.
    const Campaign brine = db().createCampaign(QStringLiteral("brine"), QString());
    const Campaign ashes = db().createCampaign(QStringLiteral("Ashes"), QString());
    for (const auto& [name, campaignUuid] :
         std::vector<std::pair<QString, QString>>{{"Old ashes", ashes.uuid}, {"Old brine", brine.uuid}}) {
        const Encounter e = db().createEncounter(name, campaignUuid);
        db().endEncounter(e.uuid);
    }
    CombatScreen* page = open();
    EXPECT_EQ(
        get<TextLabel>(QStringLiteral("combatDescription"))->text(),
        QStringLiteral("Initiative tracker and combat log for Ashes. HP here is a scratchpad-sheets stay "
                       "unchanged."));
    EXPECT_EQ(page->startCard()->links()->rowCount(), 1) << "only the scope campaign's saved fights";

    clear(QStringLiteral("encounterName"));
    // Three blanks count as no name after trimming, so the encounter falls back to "Encounter"
    // instead of being refused or stored blank.
    type(QStringLiteral("encounterName"), QStringLiteral("   "));
    click(QStringLiteral("startEncounter"));
    settle();
    ASSERT_TRUE(page->selectedUuid());
    const Encounter started = stored(*page->selectedUuid());
    EXPECT_EQ(started.name, QStringLiteral("Encounter"));
    EXPECT_EQ(started.campaignUuid, ashes.uuid);
    EXPECT_TRUE(started.isActive);
    EXPECT_EQ(log(started.uuid), QStringList{QStringLiteral("R1 Encounter started")});
    EXPECT_FALSE(page->startCard()->isVisible());
    EXPECT_EQ(page->roster()->card()->titleLabel()->text(), QStringLiteral("Encounter"));
    EXPECT_EQ(page->roster()->card()->descriptionLabel()->text(), QStringLiteral("Round 1 · 0 combatants"));

    // Enter in the name field starts one too, the name trimmed.
    click(QStringLiteral("combatEnd"));
    settle();
    ASSERT_TRUE(page->startCard()->isVisible());
    clear(QStringLiteral("encounterName"));
    type(QStringLiteral("encounterName"), QStringLiteral("  Ambush at dawn "));
    // The key goes to the inner line edit, where a user's typing lands, not to the field around
    // it.
    QTest::keyClick(page->startCard()->nameField()->lineEdit(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(page->selectedUuid());
    EXPECT_EQ(stored(*page->selectedUuid()).name, QStringLiteral("Ambush at dawn"));
}

TEST_F(CombatScreenTest, AStartDeactivatesEveryOtherCampaignsEncounterSilently)
{
    startSignedIn();
    // This active encounter belongs to no campaign, so it is outside whatever campaign the page
    // works in. Starting another must still clear its active flag, and the empty log shows that
    // this is not recorded as an ending, unlike a press on "End encounter".
    const Encounter elsewhere = db().createEncounter(QStringLiteral("Elsewhere"), std::nullopt);
    db().setActiveEncounter(elsewhere.uuid);
    CombatScreen* page = open();
    page->startEncounter(QStringLiteral("Next"));
    settle();
    EXPECT_FALSE(stored(elsewhere.uuid).isActive);
    EXPECT_TRUE(log(elsewhere.uuid).isEmpty());
    EXPECT_TRUE(stored(*page->selectedUuid()).isActive);
}

TEST_F(CombatScreenTest, AddsThePartyOncePerCharacterAndReportsIt)
{
    startSignedIn();
    const Campaign saga = db().createCampaign(QStringLiteral("Saga"), QString());
    // Ada's initiative adds up from three parts: the rolled 11, 2 for a dexterity of 14 and the
    // sheet's own initiative of 2, which makes the 15 expected below. Her current and maximum HP
    // differ so that a mix-up of the two would show in "HP 9/12".
    SheetData adaSheet(json::parse(
        std::string_view(R"({"abilities":{"dex":14},"combat":{"initiative":2,"hp":9,"max_hp":12}})")));
    const Character ada = db().createCharacter(false, QStringLiteral("Ada"), adaSheet);
    SheetData bramSheet;
    const Character bram = db().createCharacter(false, QStringLiteral("Bram"), bramSheet);
    SheetData outsiderSheet;
    db().createCharacter(false, QStringLiteral("Outsider"), outsiderSheet);
    db().addMember(saga.uuid, QStringLiteral("Ada"), ada.uuid);
    // The second membership points at the same character under another name. Joining goes by the
    // character, so Ada comes in once, under the character's name and not as "Ada again".
    db().addMember(saga.uuid, QStringLiteral("Ada again"), ada.uuid);
    db().addMember(saga.uuid, QStringLiteral("Bram"), bram.uuid);
    // The card gives hp but no maximum, so the maximum follows hp and the log reads "HP 11/11". It
    // has no bonus to initiative either: the face 4 stays 4.
    db().createNpc(QStringLiteral("Guard"),
                   QStringLiteral(R"({"campaign_uuid":"%1","hp":11,"ac":16})").arg(saga.uuid));
    // The card is valid JSON and names the right campaign, but its hp is a word. It is left out
    // without stopping the others, and the message counts 2 joiners: Ada and Guard.
    db().createNpc(QStringLiteral("Broken"),
                   QStringLiteral(R"({"campaign_uuid":"%1","hp":"many"})").arg(saga.uuid));
    db().createNpc(QStringLiteral("Stranger"), QStringLiteral(R"({"campaign_uuid":"other"})"));
    // With a campaign to match, a card that is not JSON names none and is not considered.
    db().createNpc(QStringLiteral("Garbled"), QStringLiteral("{nope"));
    CombatScreen* page = open();
    page->startEncounter(QStringLiteral("Raid"));
    const QString uuid = *page->selectedUuid();
    // Bram already fights.
    db().addCombatant(uuid, QStringLiteral("Bram"), QStringLiteral("character"), 5, 10, 10, 10, false,
                      bram.uuid);
    settle();

    rolls({11, 4, 6});
    click(QStringLiteral("addPartyRoster"));
    settle();
    EXPECT_EQ(snackBarText(), QStringLiteral("Added 2 combatants from the roster."));
    QStringList names;
    // The names are taken in the roster's own order, highest initiative first: 15, 5, 4. That is
    // why Bram, added before the others, stands between them.
    for (const Combatant& c : roster(uuid))
        names << c.name + QLatin1Char('/') + QString::number(c.initiative);
    EXPECT_EQ(names, (QStringList{"Ada/15", "Bram/5", "Guard/4"}));
    EXPECT_TRUE(log(uuid).contains(QStringLiteral("R1 Ada joined (Initiative 15, HP 9/12)")));
    EXPECT_TRUE(log(uuid).contains(QStringLiteral("R1 Guard joined (Initiative 4, HP 11/11)")));

    // The clock moves on between the two presses so that the bar read next belongs to the second
    // press and is not the first one still on show.
    advance(std::chrono::milliseconds(4100));
    click(QStringLiteral("addPartyRoster"));
    settle();
    EXPECT_EQ(snackBarText(), QStringLiteral("Roster is already in the encounter."));
    EXPECT_EQ(roster(uuid).size(), 3u) << "all linked characters present: no outsiders join";
}

TEST_F(CombatScreenTest, WithoutCampaignTheFirstEightCharactersAndFourNpcsJoin)
{
    startSignedIn();
    // Ten characters and six NPCs exceed both limits. Eight characters join, and of the NPCs A to
    // D are looked at, of which B drops out: 8 + 3 = 11.
    for (int i = 0; i < 10; ++i) {
        SheetData sheet;
        db().createCharacter(false, QStringLiteral("Hero %1").arg(i), sheet);
    }
    // A list is valid JSON, though not an object with fields to read. It is treated like the empty
    // card "{}" and joins with the default 10 HP, while text that does not parse keeps its NPC
    // out.
    db().createNpc(QStringLiteral("A list"), QStringLiteral("[1,2]"));
    db().createNpc(QStringLiteral("B not json"), QStringLiteral("{nope"));
    for (const char* name : {"C", "D", "E", "F"})
        db().createNpc(QLatin1String(name), QStringLiteral("{}"));
    CombatScreen* page = open();
    page->startEncounter(QStringLiteral("Loose"));
    settle();
    click(QStringLiteral("addPartyRoster"));
    settle();
    // The first four NPCs are considered; the card that is not JSON takes its place among
    // them and then keeps only itself out, so no fifth one joins in its stead.
    EXPECT_EQ(snackBarText(), QStringLiteral("Added 11 combatants from the roster."));
    QStringList npcs;
    for (const Combatant& c : roster(*page->selectedUuid())) {
        if (c.sourceType == QLatin1String("npc"))
            npcs << c.name + QLatin1Char('/') + QString::number(c.hp);
    }
    // No dice are fixed in this test, so the roster's order depends on the rolls. Sorting by name
    // makes the comparison independent of them.
    npcs.sort();
    EXPECT_EQ(npcs, (QStringList{"A list/10", "C/10", "D/10"}));
}

TEST_F(CombatScreenTest, APartyCharacterThatFailsEndsThePressSilently)
{
    startSignedIn();
    SheetData good;
    db().createCharacter(false, QStringLiteral("Able"), good);
    // An armour class that is not a number makes this character fail to join. The three are taken
    // in order, so Able is already in by then and stays, Cato is never reached, and no message
    // counts the one who joined. An NPC with a bad card is treated differently: it is skipped and
    // the rest go on.
    SheetData bad(json::parse(std::string_view(R"({"combat":{"ac":"x"}})")));
    db().createCharacter(false, QStringLiteral("Broken"), bad);
    SheetData later;
    db().createCharacter(false, QStringLiteral("Cato"), later);
    CombatScreen* page = open();
    page->startEncounter(QStringLiteral("Oops"));
    settle();
    click(QStringLiteral("addPartyRoster"));
    settle();
    EXPECT_EQ(snackBarText(), QString());
    ASSERT_EQ(roster(*page->selectedUuid()).size(), 1u);
    EXPECT_EQ(roster(*page->selectedUuid()).front().name, QStringLiteral("Able"));
}

TEST_F(CombatScreenTest, NextTurnByButtonAndSpace)
{
    startSignedIn();
    CombatScreen* page = open();
    QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(focused, page) << "the page takes focus as it shows";
    const QString uuid = liveEncounter(page, {{"Ada", 20}, {"Bram", 15}, {"Cyl", 10}});
    // Reads round and turn index back from the store as a pair, so the checks cover what was saved
    // and not just what the page displays. The index counts from zero within the roster's order.
    const auto turn = [&] {
        const Encounter e = stored(uuid);
        return std::make_pair(e.round, e.turnIndex);
    };
    EXPECT_TRUE(page->roster()->rows().at(0)->isCurrent());

    click(QStringLiteral("combatNextTurn"));
    settle();
    EXPECT_EQ(turn(), Turn(1, 1));
    EXPECT_TRUE(page->roster()->rows().at(1)->isCurrent());

    // Space on a focused "End encounter" steps the turn instead of ending the fight.
    space(get(QStringLiteral("combatEnd")));
    EXPECT_EQ(turn(), Turn(1, 2));
    EXPECT_TRUE(stored(uuid).isActive);
    EXPECT_EQ(log(uuid).last(), QString::fromUtf8("R1 Cyl\u2019s turn"));

    // The check box of the foe form does not toggle either.
    space(page->sidebar()->addCard()->hiddenItem());
    EXPECT_FALSE(page->sidebar()->addCard()->hiddenItem()->value());
    EXPECT_EQ(turn(), Turn(2, 0));
    EXPECT_EQ(log(uuid).last(), QString::fromUtf8("R2 Ada\u2019s turn"));

    // A text field keeps its spaces.
    QLineEdit* name = page->sidebar()->addCard()->nameField()->lineEdit();
    // The field needs real focus here, since the point is that a focused text input gets the key
    // for itself. The blank arrives in the text and the turn stays at (2, 0).
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Space);
    settle();
    EXPECT_EQ(name->text(), QStringLiteral(" "));
    EXPECT_EQ(turn(), Turn(2, 0));

    // Held down: every repeat is a step; Space with a modifier is not.
    space(page, false);
    space(page, true);
    space(page, true);
    EXPECT_EQ(turn(), Turn(3, 0));
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
    QApplication::sendEvent(page, &shifted);
    settle();
    EXPECT_EQ(turn(), Turn(3, 0));

    // Two presses before the first came back are two steps.
    page->nextTurn();
    page->nextTurn();
    settle();
    EXPECT_EQ(turn(), Turn(3, 2));
}

// The roster's cards come over a few turns: settled, every one is there in roster order, Tab
// walks them in that order between "Add party roster" and the foe form, and what the user
// is doing in one card (focus, a typed amount) stays through more arriving and a turn step,
// the cards themselves kept.
TEST_F(CombatScreenTest, TheRosterSettlesWholeInOrderAndKeepsWhatTheUserDoes)
{
    startSignedIn();
    CombatScreen* page = open();
    const QString uuid = liveEncounter(page, {{"Ada", 20}, {"Bram", 15}, {"Cyl", 10}});
    // Names are read from the labels and not from the combatants behind them, so a card that still
    // shows another foe's name would be noticed. Cards that are not visible are left out.
    const auto names = [page] {
        QStringList shown;
        for (CombatantCard* card : page->roster()->rows())
            if (card->isVisible())
                shown << card->nameLabel()->text();
        return shown;
    };
    // The focusable controls from "Add party roster" on, as Tab reaches them: the first stop
    // of each card by its name, the foe form's name field as "form".
    const auto tabOrder = [page] {
        QStringList order;
        QWidget* start = page->roster()->addPartyButton();
        QWidget* form = page->sidebar()->addCard()->nameField()->lineEdit();
        QWidget* at = start->nextInFocusChain();
        for (int step = 0; at != start && step < 2000; ++step, at = at->nextInFocusChain()) {
            for (CombatantCard* card : page->roster()->rows())
                if (at == card->initiativeBox()->lineEdit())
                    order << card->nameLabel()->text();
            if (at == form) {
                order << QStringLiteral("form");
                break;
            }
        }
        return order;
    };
    EXPECT_EQ(names(), QStringList({"Ada", "Bram", "Cyl"}));
    EXPECT_EQ(tabOrder(), QStringList({"Ada", "Bram", "Cyl", "form"}));

    // An amount typed into Bram's card while more arrive, all after him.
    QLineEdit* amount = page->roster()->rows().at(1)->amountField()->lineEdit();
    amount->setFocus();
    QTest::keyClicks(amount, "6");
    for (const auto& [name, initiative] : std::vector<std::pair<QString, int>>{{"Dara", 12}, {"Eko", 4}, {"Fen", 2}})
        db().addCombatant(uuid, name, QStringLiteral("custom"), initiative, 12, 7, 7);
    settle();
    EXPECT_EQ(names(), QStringList({"Ada", "Bram", "Dara", "Cyl", "Eko", "Fen"}));
    EXPECT_EQ(tabOrder(), QStringList({"Ada", "Bram", "Dara", "Cyl", "Eko", "Fen", "form"}));
    EXPECT_EQ(QApplication::focusWidget(), amount) << "the focus stays where the user typed";
    EXPECT_EQ(amount->text(), QStringLiteral("6")) << "a place keeps what was typed in it";

    // Next turn marks the next place; every card stays the one it was, the focus on the button.
    const QList<CombatantCard*> before = page->roster()->rows();
    ASSERT_TRUE(click(QStringLiteral("combatNextTurn")));
    settle();
    EXPECT_EQ(page->roster()->rows(), before);
    EXPECT_FALSE(before.at(0)->isCurrent());
    EXPECT_TRUE(before.at(1)->isCurrent());
    EXPECT_EQ(QApplication::focusWidget(), get(QStringLiteral("combatNextTurn")));
    EXPECT_EQ(amount->text(), QStringLiteral("6"));
}

// The sidebar's parts come in turns of their own (the log's list, then its note and buttons,
// then the foe form): settled, Tab goes from the roster's last card through them in the
// order they stand.
TEST_F(CombatScreenTest, TheSidebarMadeInTurnsFollowsTheRosterInTabOrder)
{
    startSignedIn();
    CombatScreen* page = open();
    liveEncounter(page, {{"Ada", 20}, {"Bram", 15}});
    CombatLogCard* log = page->sidebar()->logCard();
    // The widgets that take the focus are listed, not their wrappers: the note's inner text edit
    // and the name field's line edit. The walk below compares pointers, so a wrapper here would
    // never match.
    const QList<QWidget*> expected{log->box(),
                                   log->noteField()->plainTextEdit(),
                                   get(QStringLiteral("combatAddNote")),
                                   get(QStringLiteral("combatDownload")),
                                   get(QStringLiteral("combatCopy")),
                                   get(QStringLiteral("combatSaveToSession")),
                                   page->sidebar()->addCard()->nameField()->lineEdit()};
    QList<QWidget*> walked;
    QWidget* at = page->roster()->lastTabStop();
    for (int step = 0; step < 500 && walked.size() < expected.size(); ++step) {
        at = at->nextInFocusChain();
        // The focus chain also holds widgets where Tab does not stop. Those without the tab policy
        // are passed over, as are those that hand focus to a proxy, because the proxy appears in
        // the chain itself. Hidden widgets are not filtered, so one standing between the expected
        // stops would fail the comparison.
        if ((at->focusPolicy() & Qt::TabFocus) && !at->focusProxy())
            walked << at;
    }
    EXPECT_EQ(walked, expected);
}

// "Add party roster" brings its combatants in over a few turns: settled, every one has its
// card, in roster order, Tab walks them in that order, and the focus stays on the button.
TEST_F(CombatScreenTest, APartyAddedSettlesWholeInOrderWithTheFocusKept)
{
    startSignedIn();
    for (int i = 0; i < 10; ++i) {
        SheetData sheet;
        db().createCharacter(false, QStringLiteral("Hero %1").arg(i), sheet);
    }
    for (const char* name : {"Ogre", "Pixie", "Quill", "Rook"})
        db().createNpc(QLatin1String(name), QStringLiteral(R"({"hp":9,"ac":11})"));
    CombatScreen* page = open();
    const QString uuid = liveEncounter(page, {{"Scout", 11}});
    // Twelve different faces for the twelve who join, eight of the ten characters and four NPCs.
    // None equals Scout's 11, so no two share a face and the order does not hang on how ties are
    // broken. With Scout that makes the 13 asserted below.
    rolls({3, 17, 9, 12, 20, 1, 15, 6, 8, 14, 2, 18});
    QPushButton* add = page->roster()->addPartyButton();
    // The focus is set before the press so that the last check shows it was not taken away while
    // cards were being created and put into the tab order.
    add->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(click(QStringLiteral("addPartyRoster")));
    settle();

    QStringList stored;
    for (const Combatant& c : roster(uuid))
        stored << c.name;
    ASSERT_EQ(stored.size(), 13);
    QStringList shown;
    // A card that is not visible is written as "(hidden)" and not skipped, so one that was made
    // but never shown breaks the comparison instead of slipping by.
    for (CombatantCard* card : page->roster()->rows())
        shown << (card->isVisible() ? card->nameLabel()->text() : QStringLiteral("(hidden)"));
    EXPECT_EQ(shown, stored);
    QStringList tabbed;
    QWidget* at = add->nextInFocusChain();
    for (int step = 0; at != add && step < 2000; ++step, at = at->nextInFocusChain()) {
        for (CombatantCard* card : page->roster()->rows())
            if (at == card->initiativeBox()->lineEdit())
                tabbed << card->nameLabel()->text();
        if (at == page->sidebar()->addCard()->nameField()->lineEdit())
            break;
    }
    EXPECT_EQ(tabbed, stored);
    EXPECT_EQ(QApplication::focusWidget(), add);
}

// A turn step changes two cards, the one that had the turn and the one that takes it: those
// two repaint, every other card stays as it was painted, the log below taking its line too
// (the roster above its sidebar, as in a window with the pins rail open).
TEST_F(CombatScreenTest, ANextTurnRepaintsOnlyTheTwoCardsItChanges)
{
    startSignedIn();
    // This width puts the sidebar under the roster, which is asserted further down. In that
    // arrangement a log line that made the layout move could repaint cards, so it is the demanding
    // case for this test.
    resizeWindow(900, 900);
    CombatScreen* page = open();
    liveEncounter(page, {{"Ada", 20}, {"Bram", 15}, {"Cyl", 10}, {"Dara", 8}, {"Eko", 4}});
    // Painting left over from opening the page must be done before the filter goes in, or cards
    // the turn step never touched would be counted.
    test::finishAnimations(&window());
    settle();
    ASSERT_FALSE(page->encounterArea()->isSideBySide());
    // Notes which cards receive a paint event, each name once however often it repaints. It
    // returns false so that the event goes on and the card really paints. The cast is unchecked,
    // so the filter may be installed on combatant cards and nothing else.
    struct PaintCounter : QObject
    {
        QStringList painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* card = static_cast<CombatantCard*>(watched);
            if (event->type() == QEvent::Paint && !painted.contains(card->combatant().name))
                painted << card->combatant().name;
            return false;
        }
    } counter;
    for (CombatantCard* card : page->roster()->rows())
        card->installEventFilter(&counter);

    // The row count is kept to show that the log did grow by the turn's line. Without that check,
    // the paint result could come from a log that had not updated.
    const int logRows = page->sidebar()->logCard()->findChild<QListView*>()->model()->rowCount();
    ASSERT_TRUE(click(QStringLiteral("combatNextTurn")));
    settle();
    test::finishAnimations(&window());
    settle();
    // The order in which widgets paint is of no interest, so the names are sorted before they are
    // compared.
    counter.painted.sort();
    EXPECT_EQ(counter.painted, QStringList({"Ada", "Bram"}));
    EXPECT_TRUE(page->roster()->rows().at(1)->isCurrent());
    EXPECT_EQ(page->sidebar()->logCard()->findChild<QListView*>()->model()->rowCount(), logRows + 1);
    EXPECT_EQ(QApplication::focusWidget(), get(QStringLiteral("combatNextTurn")));
    // The cards outlive this function while the filter is one of its locals, so it is taken off
    // before it goes out of scope.
    for (CombatantCard* card : page->roster()->rows())
        card->removeEventFilter(&counter);
}

TEST_F(CombatScreenTest, EndingShowsTheStartCardAndASavedEncounterTakesOnlyNotes)
{
    startSignedIn();
    CombatScreen* page = open();
    const QString uuid = liveEncounter(page, {{"Ada", 20}, {"Orc", 3}});
    // With two combatants, the first step gives index 1 and the second wraps to index 0 of round
    // 2. The later checks for "Round 2", the "R2" label and the note's prefix all rest on this.
    page->nextTurn();
    page->nextTurn();
    settle();
    click(QStringLiteral("combatEnd"));
    settle();
    EXPECT_FALSE(stored(uuid).isActive);
    EXPECT_EQ(log(uuid).last(), QStringLiteral("Encounter ended"));
    EXPECT_TRUE(page->startCard()->isVisible());
    EXPECT_FALSE(page->selectedUuid());

    click(QStringLiteral("openEncounter-") + uuid);
    settle();
    EXPECT_EQ(page->selectedUuid(), uuid);
    EXPECT_FALSE(stored(uuid).isActive) << "opening writes nothing";
    EXPECT_EQ(visibleButtons(), QStringLiteral("combatCampaign,combatPin"));
    EXPECT_TRUE(
        get<TextLabel>(QStringLiteral("combatDescription"))->text().endsWith(". Viewing a saved encounter."));
    EXPECT_EQ(page->roster()->card()->titleLabel()->text(), QStringLiteral("Final roster"));
    EXPECT_TRUE(page->roster()->card()->descriptionLabel()->text().startsWith(
        QStringLiteral("Round 2 · 2 combatants · ended ")));
    EXPECT_FALSE(page->roster()->addPartyButton()->isVisible());
    EXPECT_FALSE(page->sidebar()->addCard()->isVisible());
    for (CombatantCard* row : page->roster()->rows())
        EXPECT_FALSE(row->isCurrent());
    CombatLogCard* card = page->sidebar()->logCard();
    EXPECT_EQ(card->card()->titleLabel()->text(), QStringLiteral("Combat history"));
    EXPECT_FALSE(find(QStringLiteral("combatLogHint"))->isVisible());
    // The end line shows under the round the fight ended in.
    EXPECT_EQ(card->roundLabelAt(card->rowCount() - 1), QStringLiteral("R2"));

    const int before = int(log(uuid).size());
    space(page);
    EXPECT_EQ(int(log(uuid).size()), before) << "Space steps only a live fight";
    // ...and a focused button of a saved fight presses itself as usual.
    space(get(QStringLiteral("combatCampaign")));
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns"));
    ASSERT_EQ(open(), page) << "the combat branch keeps its page";
    EXPECT_EQ(page->selectedUuid(), uuid) << "and its selection";

    // Blanks at both ends are trimmed and the line break inside is kept. The stored line gets the
    // prefix of the round the fight stopped in, "R2", which the card then leaves out of the text
    // it shows.
    card->noteField()->setText(QStringLiteral("  They fled\nnorth  "));
    click(QStringLiteral("combatAddNote"));
    settle();
    EXPECT_EQ(log(uuid).last(), QStringLiteral("R2 They fled\nnorth"));
    EXPECT_EQ(card->noteField()->text(), QString());
    EXPECT_EQ(card->textAt(card->rowCount() - 1), QStringLiteral("They fled\nnorth"));
    // The field was emptied by the note just added, so this second press submits nothing and the
    // count stays at one more than before.
    click(QStringLiteral("combatAddNote"));
    settle();
    EXPECT_EQ(int(log(uuid).size()), before + 1) << "an empty note writes nothing";
}

TEST_F(CombatScreenTest, BothLiveCombatButtons)
{
    startSignedIn();
    CombatScreen* page = open();
    const QString ended = liveEncounter(page, {});
    page->endEncounter();
    settle();
    page->openEncounter(ended);
    settle();
    EXPECT_FALSE(find(QStringLiteral("combatHeaderLive"))->isVisible()) << "nothing is live";
    ASSERT_FALSE(page->sidebar()->othersCard()->isVisible()) << "no other encounter to list yet";

    // Another fight starts elsewhere (the pins rail, say) while the saved one stays shown.
    const Encounter second = db().createEncounter(QStringLiteral("Second"), std::nullopt);
    const Encounter third = db().createEncounter(QStringLiteral("Third"), std::nullopt);
    db().endEncounter(third.uuid);
    db().setActiveEncounter(second.uuid);
    settle();
    EXPECT_EQ(page->shownEncounter()->uuid, ended);
    EXPECT_TRUE(find(QStringLiteral("combatHeaderLive"))->isVisible());
    click(QStringLiteral("combatHeaderLive"));
    settle();
    EXPECT_EQ(page->shownEncounter()->uuid, second.uuid);

    page->openEncounter(third.uuid);
    settle();
    ASSERT_TRUE(find(QStringLiteral("combatSidebarLive"))->isVisible());
    // The live encounter ends while the page shows the third. The button then has nothing to lead
    // to, so it clears the selection instead of opening the ended fight.
    db().endEncounter(second.uuid);
    settle();
    click(QStringLiteral("combatSidebarLive"));
    settle();
    EXPECT_FALSE(page->selectedUuid());
    EXPECT_TRUE(page->startCard()->isVisible()) << "nothing live: back to the start card";
}

TEST_F(CombatScreenTest, AnOlderCombatPinCountsAndTogglesOff)
{
    startSignedIn();
    CombatScreen* page = open();
    const QString uuid = liveEncounter(page, {});
    // The row carries the type "combat", while pins are also looked up under "encounter". The page
    // has to treat both as the same pin: it shows as pinned, and one press must leave neither
    // behind.
    execSql(db().ready(), "INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES ('combat', '" +
                              uuid.toStdString() + "', 0)");
    // The row went in by plain SQL, past the methods of the store, so the watchers have to be told
    // to read again.
    db().notify();
    settle();
    auto* pin = get<PinToggleButton>(QStringLiteral("combatPin"));
    EXPECT_TRUE(pin->isPinned());
    click(QStringLiteral("combatPin"));
    settle();
    EXPECT_FALSE(pin->isPinned());
    EXPECT_FALSE(db().isPinned(QStringLiteral("combat"), uuid));
    EXPECT_FALSE(db().isPinned(QStringLiteral("encounter"), uuid));
    click(QStringLiteral("combatPin"));
    settle();
    EXPECT_TRUE(pin->isPinned());
}

TEST_F(CombatScreenTest, CustomFoesFallBackToRollsAndDefaults)
{
    startSignedIn();
    CombatScreen* page = open();
    const QString uuid = liveEncounter(page, {});
    AddCombatantCard* card = page->sidebar()->addCard();
    // The last face repeats, so a 9 in an expected result means the initiative was rolled and not
    // taken from the field.
    rolls({9});
    struct Case
    {
        QString name, init, ac, hp;
        QString expected;
    };
    const QString longName(500, QLatin1Char('x'));
    // Each expected string is name/initiative/AC/HP. An empty or unreadable entry falls back:
    // "Foe" for the name, a roll for initiative, 12 for AC and 7 for HP. So "1.5" and "+" become 9
    // and "x" becomes 12, while "-2", "-1" and "0" are whole numbers and are kept. Names are
    // trimmed at the ends but otherwise stored as typed, with markup, line breaks and 500
    // characters intact.
    const std::vector<Case> cases = {
        {"", "", "", "", "Foe/9/12/7"},
        {" Goblin ", "-2", "15", "30", "Goblin/-2/15/30"},
        {"<b>Boss</b>", "1.5", "x", "", "<b>Boss</b>/9/12/7"},
        {"Line\nbreak", "+", "-1", "0", "Line\nbreak/9/-1/0"},
        {longName, "", "12", "7", longName + "/9/12/7"},
    };
    for (const Case& c : cases) {
        card->nameField()->setText(c.name);
        card->initiativeField()->setText(c.init);
        card->acField()->setText(c.ac);
        card->hpField()->setText(c.hp);
        click(QStringLiteral("foeAdd"));
        settle();
        const std::vector<Combatant> list = roster(uuid);
        // The foes of earlier cases are still in the roster and its order follows initiative, so
        // the new one is searched for and not expected at the end.
        bool found = false;
        for (const Combatant& f : list) {
            found = found ||
                    f.name + QStringLiteral("/%1/%2/%3").arg(f.initiative).arg(f.ac).arg(f.hp) == c.expected;
        }
        EXPECT_TRUE(found) << c.expected.left(40).toStdString();
        EXPECT_EQ(card->nameField()->text(), QString());
        EXPECT_EQ(card->initiativeField()->text(), QString());
        EXPECT_EQ(card->acField()->text(), c.ac) << "AC and HP stay for the next foe";
    }
    EXPECT_TRUE(log(uuid).contains(QStringLiteral("R1 Foe joined (Initiative 9, HP 7/7)")));

    // A number too large to keep is said at its field, and no foe joins with a default instead.
    const std::size_t before = roster(uuid).size();
    // Digits too many to hold are not treated like an unreadable entry, which would fall back to a
    // roll or to 7. Two fields are wrong at once, one in each direction, and both must report it
    // while the AC field between them stays quiet.
    card->nameField()->setText(QStringLiteral("Titan"));
    card->initiativeField()->setText(QStringLiteral("123456789012345678901234567890"));
    card->hpField()->setText(QStringLiteral("-99999999999999999999"));
    click(QStringLiteral("foeAdd"));
    settle();
    EXPECT_EQ(fieldError(card->initiativeField()), QStringLiteral("This number is too large."));
    EXPECT_EQ(fieldError(card->hpField()), QStringLiteral("This number is too small."));
    EXPECT_EQ(fieldError(card->acField()), QString());
    EXPECT_EQ(roster(uuid).size(), before);
    // A message under one number leaves the three inputs on one line.
    for (const int width : {1440, 800}) {
        resizeWindow(width, 900);
        const auto top = [card](AppTextField* field) {
            // Positions are taken in the card's coordinates because each input sits inside its own
            // field. The AC field has no message, so comparing it with the other two shows whether
            // a message pushes its input out of line.
            return field->input()->mapTo(card, QPoint(0, 0)).y();
        };
        EXPECT_EQ(top(card->acField()), top(card->initiativeField())) << width;
        EXPECT_EQ(top(card->hpField()), top(card->initiativeField())) << width;
        grabThemes(QStringLiteral("combat_add_number_errors_%1").arg(width));
    }
    resizeWindow(1440, 900);
    EXPECT_EQ(card->nameField()->text(), QStringLiteral("Titan")) << "the form keeps what was typed";
    // The largest 32-bit value is accepted, and correcting the fields clears both messages. The
    // name was kept through the refusal, so the same form adds Titan without retyping.
    card->initiativeField()->setText(QStringLiteral("2147483647"));
    card->hpField()->setText(QStringLiteral("99999"));
    click(QStringLiteral("foeAdd"));
    settle();
    EXPECT_EQ(fieldError(card->initiativeField()), QString());
    EXPECT_EQ(fieldError(card->hpField()), QString());
    ASSERT_EQ(roster(uuid).size(), before + 1);
    // A hidden foe is stored hidden, and the flag starts over.
    card->nameField()->setText(QStringLiteral("Spy"));
    click(QStringLiteral("foeHidden"));
    click(QStringLiteral("foeAdd"));
    settle();
    EXPECT_FALSE(card->hiddenItem()->value());
    bool hidden = false;
    for (const Combatant& f : roster(uuid))
        hidden = hidden || (f.name == QLatin1String("Spy") && f.isHidden);
    EXPECT_TRUE(hidden);
}

// The add-combatant form and the combatant editor hold a number to the range the sheet and
// the creator keep theirs in: a goblin with 99,999,999,999 HP is refused at its field.
TEST_F(CombatScreenTest, CombatNumbersKeepTheSheetsBounds)
{
    startSignedIn();
    CombatScreen* page = open();
    const QString uuid = liveEncounter(page, {});
    AddCombatantCard* card = page->sidebar()->addCard();
    // The pairs sit on both edges of the signed 32-bit range: 2147483647 and -2147483648 are
    // accepted, and one step beyond each is refused. An empty error text marks the accepted ones.
    const struct
    {
        const char* typed;
        const char* error;
    } cases[] = {
        {"99999999999", "This number is too large."},
        {"2147483648", "This number is too large."},
        {"-2147483649", "This number is too small."},
        {"2147483647", ""},
        {"-2147483648", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::size_t before = roster(uuid).size();
        card->nameField()->setText(QStringLiteral("Goblin"));
        // The digits go through the line edit as typing and the message is read before the add
        // button is pressed, so it has to come from the typing itself.
        test::clearText(card->hpField()->lineEdit());
        test::typeText(card->hpField()->lineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(fieldError(card->hpField()), QString::fromLatin1(c.error)) << "said as it is typed";
        click(QStringLiteral("foeAdd"));
        settle();
        // A case with an error text must leave the roster's size unchanged; one without adds
        // exactly one goblin. The two accepted cases also provide the cards whose editor is opened
        // next.
        EXPECT_EQ(roster(uuid).size(), before + (*c.error ? 0 : 1));
    }
    ASSERT_TRUE(click(QStringLiteral("combatantEdit")));
    auto* dialog = get<CombatantEditDialog>(QStringLiteral("combatantEditDialog"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The editor's three number fields follow the same limits as the form. Each is emptied
        // again before the next is tried, so a message is never left over from another field or
        // case.
        for (AppTextField* field : {dialog->hpField(), dialog->maxHpField(), dialog->acField()}) {
            test::clearText(field->lineEdit());
            test::typeText(field->lineEdit(), QString::fromLatin1(c.typed));
            EXPECT_EQ(fieldError(field), QString::fromLatin1(c.error)) << field->objectName().toStdString();
            test::clearText(field->lineEdit());
        }
    }
    QTest::keyClick(dialog, Qt::Key_Escape);
    settle();
}

TEST_F(CombatScreenTest, DownloadAndCopyTheLog)
{
    startSignedIn();
    CombatScreen* page = open();
    page->startEncounter(QStringLiteral("Caf\u00e9 brawl!"));
    const QString uuid = *page->selectedUuid();
    db().logCombat(uuid, QStringLiteral("R1 \u00c9lodie\u2019s turn"));
    settle();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older, longer file that must be replaced whole");
    }

    // No answer from the faked dialog stands for the user cancelling. It comes first, while no
    // snack bar has been shown yet, so an empty text proves that nothing was announced.
    fileDialogs.saveAnswer = std::nullopt;
    click(QStringLiteral("combatDownload"));
    settle();
    EXPECT_EQ(snackBarText(), QString()) << "a cancelled save does nothing";

    fileDialogs.saveAnswer = path;
    click(QStringLiteral("combatDownload"));
    settle();
    const auto& request = fileDialogs.last();
    EXPECT_EQ(request.title, QStringLiteral("Download combat log"));
    // The suggested name drops the accented letter and the exclamation mark of "Café brawl!" but
    // keeps the blank. The content is not reduced that way: it is UTF-8, one message per line,
    // with no line break after the last.
    EXPECT_EQ(request.suggestedName, QStringLiteral("Caf brawl-log.txt"));
    EXPECT_EQ(request.extensions, QStringList{QStringLiteral("txt")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("R1 Encounter started\nR1 \u00c9lodie\u2019s turn").toUtf8());
    EXPECT_EQ(snackBarText(), QStringLiteral("Combat log saved"));

    advance(std::chrono::milliseconds(4100));
    // The folder does not exist, so the file cannot be created there, and the user has to be told
    // instead of seeing the saved message.
    fileDialogs.saveAnswer = dir.filePath(QStringLiteral("missing/folder/out.txt"));
    click(QStringLiteral("combatDownload"));
    settle();
    EXPECT_TRUE(snackBarText().startsWith(QStringLiteral("Could not save the combat log")))
        << snackBarText().toStdString();

    advance(std::chrono::milliseconds(4100));
    // Emptied first, so the text found afterwards can only have been put there by the copy button.
    QApplication::clipboard()->clear();
    click(QStringLiteral("combatCopy"));
    settle();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("R1 Encounter started\nR1 \u00c9lodie\u2019s turn"));
    EXPECT_EQ(snackBarText(), QStringLiteral("Log copied"));
}

TEST_F(CombatScreenTest, LogRowsAppendInPlaceAndTheBoxStaysWhereItWas)
{
    startSignedIn();
    CombatScreen* page = open();
    const QString uuid = liveEncounter(page, {});
    for (int i = 0; i < 40; ++i)
        db().logCombat(uuid, QStringLiteral("R1 line %1").arg(i));
    settle();
    CombatLogCard* card = page->sidebar()->logCard();
    // One line for the start of the encounter and the forty just logged.
    ASSERT_EQ(card->rowCount(), 41);
    QStringList before;
    for (int row = 0; row < card->rowCount(); ++row)
        before.append(card->rows().keyAt(row));
    EXPECT_LE(card->box()->height(), CombatLogCard::kLiveBoxLimit + 2);
    ASSERT_GT(card->box()->verticalScrollBar()->maximum(), 40);
    // A position in the middle, neither top nor end, so that a jump in either direction would
    // show. The assertion before it makes sure the bar can go beyond 40 at all.
    card->box()->verticalScrollBar()->setValue(40);
    // The spies start after the log has been filled, so they record just the two lines added next.
    // Both are written before settling and must arrive as one insertion, with no row removed and
    // no reset, since either would lose the scroll position.
    QSignalSpy removed(&card->rows(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&card->rows(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&card->rows(), &QAbstractItemModel::rowsInserted);
    db().logCombat(uuid, QStringLiteral("R1 line 40"));
    db().logCombat(uuid, QStringLiteral("R1 line 40")); // the same text twice is two lines
    settle();
    ASSERT_EQ(card->rowCount(), 43);
    QStringList after;
    for (int row = 0; row < card->rowCount(); ++row)
        after.append(card->rows().keyAt(row));
    EXPECT_EQ(after.mid(0, 41), before) << "rows already there are kept";
    EXPECT_EQ(removed.count() + reset.count(), 0) << "nothing is taken away to add a line";
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(card->textAt(42), QStringLiteral("line 40"));
    EXPECT_EQ(card->box()->verticalScrollBar()->value(), 40) << "no jump to the newest line";

    // Scrolled to the end, the box stays there too: it never scrolls by itself.
    QScrollBar* bar = card->box()->verticalScrollBar();
    // The old end is remembered because the range grows with the new line: the maximum must rise
    // while the value stays at what used to be the end.
    bar->setValue(bar->maximum());
    const int end = bar->value();
    db().logCombat(uuid, QStringLiteral("R1 line 41"));
    settle();
    EXPECT_GT(bar->maximum(), end);
    EXPECT_EQ(bar->value(), end);
}

TEST_F(CombatScreenTest, ALogLineWithoutARoundFollowsTheEncountersRound)
{
    startSignedIn();
    CombatScreen* page = open();
    const QString uuid = liveEncounter(page, {{QStringLiteral("Ada"), 15}, {QStringLiteral("Bram"), 10}});
    db().logCombat(uuid, QStringLiteral("Lanterns flicker"));
    settle();
    CombatLogCard* card = page->sidebar()->logCard();
    // The line just logged is the last row. Its index stays right later on because the turn lines
    // are added below it.
    const int free = card->rowCount() - 1;
    ASSERT_EQ(card->textAt(free), QStringLiteral("Lanterns flicker"));
    EXPECT_EQ(card->roundLabelAt(free), QStringLiteral("R1"));
    // Created after the first label check, so it records only what the turn steps change. With two
    // combatants, three steps go to index 1, then to index 0 of round 2, then to index 1, so the
    // round rises once.
    QSignalSpy changed(&card->rows(), &QAbstractItemModel::dataChanged);
    for (int i = 0; i < 3; ++i)
        page->nextTurn();
    settle();
    ASSERT_EQ(page->shownEncounter()->round, 2);
    EXPECT_EQ(card->roundLabelAt(free), QStringLiteral("R2"));
    EXPECT_EQ(card->roundLabelAt(0), QStringLiteral("R1")) << "a line with its own round keeps it";
    for (const QList<QVariant>& change : changed) {
        // Each signal carries the first and last changed index, and the rows between them are
        // walked one by one. A refresh of the whole list would therefore fail at the rows that
        // have their own round.
        for (int row = change.at(0).toModelIndex().row(); row <= change.at(1).toModelIndex().row(); ++row)
            EXPECT_EQ(row, free) << "only the line without a round is repainted for the new round";
    }
}

// Side by side, the sidebar's column is kept free from the page's first view on: the roster
// is laid out at the width it keeps, not narrowed as the sidebar joins after it.
TEST_F(CombatScreenTest, TheRosterKeepsItsWidthWhileTheSidebarJoins)
{
    startSignedIn();
    resizeWindow(1900, 900);
    const Encounter fight = db().createEncounter(QStringLiteral("Bridge"), std::nullopt);
    db().setActiveEncounter(fight.uuid);
    for (const auto& [name, initiative] : std::vector<std::pair<QString, int>>{{"Ada", 20}, {"Bram", 15}})
        db().addCombatant(fight.uuid, name, QStringLiteral("custom"), initiative, 12, 7, 7);
    // Not followed by settle(), because the widths during the opening are what matters. The
    // encounter is already active in the store, so the page goes straight to its roster.
    go(QStringLiteral("/combat"));
    QSet<int> widths;
    CombatScreen* page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        page = qobject_cast<CombatScreen*>(currentPage());
        if (page == nullptr)
            return false;
        // Runs at each poll until the page has finished opening. The width is recorded once a card
        // is visible, and since a set keeps different values, a roster narrowed halfway would
        // leave a second entry.
        for (CombatantCard* card : page->roster()->rows())
            if (card->isVisible())
                widths.insert(page->roster()->width());
        return !page->opening();
    }));
    ASSERT_TRUE(page->encounterArea()->isSideBySide());
    EXPECT_EQ(widths, QSet<int>({page->roster()->width()})) << "the roster never changed its width";
    // Qt's right() is the last column inside the rectangle, x + width - 1, so 1 is added to reach
    // the edge before the gap of 16.
    EXPECT_EQ(page->sidebar()->x(), page->roster()->geometry().right() + 1 + 16);
}

TEST_F(CombatScreenTest, TheEncounterAreaSplitsAt960)
{
    // The area is built directly, without signing in or opening a page, so its width is exactly
    // what the test sets and no window frame or navigation takes a share of it.
    auto* main = new EncounterMain;
    auto* sidebar = new CombatSidebar;
    EncounterArea area(main, sidebar);
    // One pixel below the limit, the limit itself and a wide case. Side by side, the sidebar has
    // its fixed width; stacked, it lies below the main part and takes the full width.
    for (const auto& [width, sideBySide] :
         std::vector<std::pair<int, bool>>{{959, false}, {960, true}, {1400, true}}) {
        area.resize(width, 900);
        area.show();
        settle();
        EXPECT_EQ(area.isSideBySide(), sideBySide) << width;
        if (sideBySide) {
            EXPECT_EQ(sidebar->width(), CombatSidebar::kWidth) << width;
            EXPECT_EQ(sidebar->x(), main->geometry().right() + 1 + 16) << width;
        } else {
            EXPECT_GT(sidebar->y(), main->y()) << width;
            EXPECT_EQ(sidebar->width(), width) << width;
        }
    }
}

TEST_F(CombatScreenTest, TheHeaderLeadsToTheCampaignAndWrapsBelow720)
{
    startSignedIn();
    open();
    click(QStringLiteral("combatCampaign"));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns")) << "no campaign: the list";
    const Campaign saga = db().createCampaign(QStringLiteral("Saga"), QString());
    open();
    click(QStringLiteral("combatCampaign"));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/") + saga.uuid);

    // A header of its own can be given exact widths: 719 must wrap and 720 must not. Besides the
    // flag, the place of the actions is checked, at y 0 when they share the row and further down
    // when they wrap.
    CombatHeader header;
    header.apply(QStringLiteral("Saga"), std::nullopt, false, false);
    for (const auto& [width, row] : std::vector<std::pair<int, bool>>{{719, false}, {720, true}}) {
        header.resize(width, 200);
        header.show();
        settle();
        EXPECT_EQ(header.isRowLayout(), row) << width;
        EXPECT_EQ(header.actions()->y() > 0, !row) << width;
    }
}

TEST_F(CombatScreenTest, SavedListsShowTheEightNewestWithTheirCounts)
{
    // Ten encounters for a list that stops at eight, so e8 and e9 must have no button. Each round
    // is one more than the index, which ties every detail text to its own encounter.
    std::vector<Encounter> ten;
    for (int i = 0; i < 10; ++i) {
        Encounter e;
        e.uuid = QStringLiteral("e%1").arg(i);
        e.name = QStringLiteral("Fight %1").arg(i);
        e.round = i + 1;
        ten.push_back(e);
    }
    EncounterLinks links;
    // The counts cover both forms of the word, "1 combatant" and "3 combatants". There is no entry
    // for e2, which must read as 0 and not leave the count out.
    links.apply(ten, {{QStringLiteral("e0"), 1}, {QStringLiteral("e1"), 3}}, {});
    EXPECT_EQ(links.rowCount(), EncounterLinks::kMaxRows);
    auto* first = links.findChild<EncounterLinkButton*>(QStringLiteral("openEncounter-e0"));
    auto* second = links.findChild<EncounterLinkButton*>(QStringLiteral("openEncounter-e1"));
    auto* third = links.findChild<EncounterLinkButton*>(QStringLiteral("openEncounter-e2"));
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(first->detailLabel()->text().startsWith(QStringLiteral("Ended · Round 1 · 1 combatant · ")));
    EXPECT_TRUE(
        second->detailLabel()->text().startsWith(QStringLiteral("Ended · Round 2 · 3 combatants · ")));
    EXPECT_TRUE(third->detailLabel()->text().startsWith(QStringLiteral("Ended · Round 3 · 0 combatants · ")));
    EXPECT_EQ(links.findChild<QWidget*>(QStringLiteral("openEncounter-e8")), nullptr);
}

TEST_F(CombatScreenTest, ALoadFailureShowsItsText)
{
    // The failure is set up before signing in, so the encounters query fails from its first run
    // and the page never has a list to show. The text has to reach the error label unchanged.
    failQuery(encountersProvider, QStringLiteral("disk on fire"));
    startSignedIn();
    CombatScreen* page = open();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::error);
    EXPECT_EQ(page->stateView()->errorLabel()->text(), QStringLiteral("disk on fire"));
}

} // namespace
} // namespace rurevuru
