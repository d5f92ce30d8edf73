/*
 * Drives the section bodies of the campaign hub through the real screen: the tests type, click and
 * confirm, then compare the stored campaign document and the widgets. Each test signs in, calls
 * openHub() with a starting document and reaches most bodies through open(), which depends on the
 * page that openHub() left behind. Many checks compare a whole JSON dump as text, so key order,
 * trimming and default values matter as much as the values themselves.
 */
#include "data/documents/campaign_hub.h"
#include "data/sheet/sheet_data.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/sections/achievement_card.h"
#include "features/campaigns/hub/sections/achievements_hub_body.h"
#include "features/campaigns/hub/sections/campaign_notes_hub_body.h"
#include "features/campaigns/hub/sections/characters_hub_body.h"
#include "features/campaigns/hub/sections/personal_notes_hub_body.h"
#include "features/campaigns/hub/sections/places_hub_body.h"
#include "features/campaigns/hub/sections/questions_hub_body.h"
#include "features/campaigns/hub/sections/reminders_hub_body.h"
#include "features/campaigns/hub/sections/safety_hub_body.h"
#include "features/campaigns/hub/sections/safety_signal_card.h"
#include "features/campaigns/hub/sections/sessions_card.h"
#include "features/campaigns/hub/sections/sessions_table.h"
#include "features/campaigns/list/campaign_accordion.h"
#include "state/campaign_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_badge.h"
#include "widgets/app_check_item.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace rurevuru {
namespace {

class HubBodiesScreenTest : public test::ScreenFixture
{
protected:
    // The given JSON becomes the campaign's document, which lets a test start from entries that
    // the forms could not have written. Tests sign in first. It has to run before open(), which
    // uses `page` without a null check.
    CampaignDetailScreen* openHub(const QString& dataJson = QStringLiteral("{}"))
    {
        campaign = db().createCampaign(QStringLiteral("Hollow Crown"), QString(), dataJson);
        go(QStringLiteral("/campaigns/") + campaign.uuid);
        settle();
        page = get<CampaignDetailScreen>(QStringLiteral("CampaignDetailScreen"));
        return page;
    }

    // Expands the section if needed and returns its body, or null when the body is of another type
    // than T. The id must belong to a section with an accordion, because the accordion is used
    // unchecked; the sessions card is looked up with findChild() instead.
    template <typename T> T* open(const QString& id)
    {
        // toggle() works both ways, so calling it on a section that is already open would close
        // it.
        if (!page->openSections().contains(id))
            page->toggle(id);
        settle();
        return qobject_cast<T*>(page->accordion(id)->body());
    }

    // The named button inside a widget (the first one in child order).
    static QAbstractButton* button(QWidget* in, const QString& name)
    {
        return in->findChild<QAbstractButton*>(name);
    }

    // A copy taken at creation, which later changes in the store do not reach. Tests that save the
    // campaign again read it anew from campaignProvider first.
    Campaign campaign;
    CampaignDetailScreen* page = nullptr;
};

// Follows the starsWishesPrompted flag of one session: a cancelled dialog leaves it false, asking
// sets it, reminding keeps it and cancelling clears it. After each step the cell text and the
// summary line must agree with the flag.
TEST_F(HubBodiesScreenTest, OwnerAsksRemindsAndCancelsStarsAndWishesWhileAPlayerOnlySeesTheState)
{
    startSignedIn();
    openHub();
    // Both sessions are created after the page is open, the older one first. Finding "Latest" at
    // index 0 therefore shows that the card follows the store and also that it does not simply
    // keep the order of insertion.
    db().createSession(campaign.uuid, std::nullopt, QString(), *Timestamp::parse("2025-02-01T18:00:00"),
                       QStringLiteral("Older"));
    db().createSession(campaign.uuid, std::nullopt, QString(), *Timestamp::parse("2025-03-01T18:00:00"),
                       QStringLiteral("Latest"));
    settle();
    auto* card = page->findChild<SessionsCard*>();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->sessions().size(), 2u);
    EXPECT_EQ(card->sessions()[0].title, QStringLiteral("Latest"));
    EXPECT_TRUE(card->starsLine()->isHidden());

    // Looks the cell up on each call, so no cell pointer is kept across an update of the table.
    const auto starsCell = [&](int row) { return card->table()->table()->cellAt(row, 4); };
    const auto starsText = [&](int row) {
        return starsCell(row)->findChild<TextLabel*>("starsText")->text();
    };
    // A cancelled question writes nothing.
    ASSERT_TRUE(test::click(button(starsCell(0), "starsPrompt")));
    ASSERT_TRUE(cancelConfirm());
    settle();
    EXPECT_FALSE(card->sessions()[0].starsWishesPrompted);

    ASSERT_TRUE(test::click(button(starsCell(0), "starsPrompt")));
    ASSERT_TRUE(confirm());
    settle();
    EXPECT_TRUE(card->sessions()[0].starsWishesPrompted);
    EXPECT_EQ(starsText(0), QStringLiteral("Asked"));
    // Asking and reminding share one button name; only its text tells which of the two it does.
    EXPECT_EQ(button(starsCell(0), "starsPrompt")->text(), QStringLiteral("Remind"));
    EXPECT_FALSE(card->starsLine()->isHidden());
    EXPECT_TRUE(card->starsLine()->text().contains(QStringLiteral("Latest")));
    // The line names sessions that have been asked about, so the untouched one must not appear in
    // it.
    EXPECT_FALSE(card->starsLine()->text().contains(QStringLiteral("Older")));

    ASSERT_TRUE(test::click(button(starsCell(0), "starsPrompt"))); // remind
    ASSERT_TRUE(confirm());
    settle();
    EXPECT_TRUE(card->sessions()[0].starsWishesPrompted);

    // A player sees the state and the line, but no buttons.
    campaign = *state().read(campaignProvider(campaign.uuid)).state().latestOr({});
    // The role is read from the campaign's document. Swapping the document while the page is open
    // turns the same card from the owner's view into a player's, with no navigation in between.
    db().saveCampaign(campaign, QStringLiteral(R"({"role":"Player"})"));
    settle();
    EXPECT_EQ(starsText(0), QStringLiteral("Asked"));
    EXPECT_EQ(button(starsCell(0), "starsPrompt"), nullptr);
    EXPECT_FALSE(card->starsLine()->isHidden());

    // The role is in capitals here, and the owner's buttons must still come back. At the start of
    // the test the document had no role at all and the buttons were there as well.
    db().saveCampaign(campaign, QStringLiteral(R"({"role":"OWNER"})"));
    settle();
    ASSERT_TRUE(test::click(button(starsCell(0), "starsCancel")));
    ASSERT_TRUE(confirm());
    settle();
    EXPECT_FALSE(card->sessions()[0].starsWishesPrompted);
    EXPECT_EQ(starsText(0), QStringLiteral("—"));
    EXPECT_TRUE(card->starsLine()->isHidden());

    // Row 1 is the older session. The path is compared with sessions().at(1), so table rows and
    // sessions() have to keep the same order.
    ASSERT_TRUE(test::click(button(card->table()->table()->cellAt(1, 6), "sessionNotes")));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/calendar/sessions/") + card->sessions().at(1).uuid);
}

TEST_F(HubBodiesScreenTest, RemindersAndQuestionsAreAddedTickedAndRemoved)
{
    startSignedIn();
    openHub();
    auto* reminders = open<RemindersHubBody>(QStringLiteral("reminders"));
    ASSERT_NE(reminders, nullptr);
    // The first pair has spaces around both texts: "  Bring maps " must be stored as "Bring maps"
    // and " Friday " as "Friday". The test does not empty the fields between rounds, yet each
    // stored text must hold its own entry alone.
    for (const auto& [text, due] : {std::pair{"  Bring maps ", " Friday "}, {"Snacks", ""}, {"Third", ""}}) {
        ASSERT_TRUE(test::typeText(reminders->textField()->input(), QString::fromUtf8(text)));
        ASSERT_TRUE(test::typeText(reminders->dueField()->input(), QString::fromUtf8(due)));
        ASSERT_TRUE(test::click(button(reminders, "reminderAdd")));
    }
    // Nothing without a text; the due text stays.
    ASSERT_TRUE(test::typeText(reminders->dueField()->input(), QStringLiteral("soon")));
    ASSERT_TRUE(test::click(button(reminders, "reminderAdd")));
    EXPECT_EQ(reminders->dueField()->text(), QStringLiteral("soon"));
    // The text is stored under both name and body, and the due text under both notes and due.
    // Three entries after four clicks show that the click without a text added nothing.
    EXPECT_EQ(stored(campaign.uuid)["reminders"].dump(),
              R"([{"name":"Bring maps","body":"Bring maps","notes":"Friday","due":"Friday","done":false},)"
              R"({"name":"Snacks","body":"Snacks","notes":"","due":"","done":false},)"
              R"({"name":"Third","body":"Third","notes":"","due":"","done":false}])");
    ASSERT_EQ(reminders->reminderCount(), 3);
    auto* second = reminders->reminder(1)->findChild<AppCheckItem*>();
    // An empty due text is stored as "" and turns into a dash only on display.
    EXPECT_EQ(second->descriptionText()->text(), QStringLiteral("—"));
    ASSERT_TRUE(test::click(second));
    settle();
    EXPECT_EQ(stored(campaign.uuid)["reminders"][1]["done"], true);
    EXPECT_TRUE(reminders->reminder(1)->findChild<AppCheckItem*>()->value());
    // The row is fetched by index again, not through `second`, which was taken before the update.
    ASSERT_TRUE(test::click(button(reminders->reminder(1), "reminderRemove")));
    settle();
    // Removing the middle one of three shows that the right index goes: entries 0 and 2 must
    // remain, in their order.
    const Json left = stored(campaign.uuid)["reminders"];
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]["name"], "Bring maps");
    EXPECT_EQ(left[1]["name"], "Third");

    auto* questions = open<QuestionsHubBody>(QStringLiteral("gm-questions"));
    // Spaces alone count as no question, so the list stays empty.
    ASSERT_TRUE(test::typeText(questions->field()->input(), QStringLiteral("   ")));
    ASSERT_TRUE(test::click(button(questions, "questionAsk")));
    EXPECT_EQ(stored(campaign.uuid)["gm_questions"].size(), 0u);
    // Emptied by hand, so that what is typed next is the whole content of the field.
    questions->field()->setText(QString());
    ASSERT_TRUE(test::typeText(questions->field()->input(), QStringLiteral(" Met the miller? ")));
    ASSERT_TRUE(test::click(button(questions, "questionAsk")));
    // The expected time is read from the fixture's clock after the click. The texts match only
    // because that clock does not move in between.
    EXPECT_EQ(stored(campaign.uuid)["gm_questions"].dump(),
              R"([{"body":"Met the miller?","status":"Open","at":")" +
                  clock.localNow().toIso().toStdString() + R"("}])");
    EXPECT_TRUE(questions->field()->text().isEmpty());
    EXPECT_EQ(questions->questionCount(), 1);
}

TEST_F(HubBodiesScreenTest, SafetySignalAndNoteAreSentNewestFirstWithTheSnackBar)
{
    startSignedIn();
    openHub();
    auto* safety = open<SafetyHubBody>(QStringLiteral("safety"));
    ASSERT_NE(safety, nullptr);
    // Blank note, no signal: nothing, and no snack bar.
    ASSERT_TRUE(test::typeText(safety->noteField()->input(), QStringLiteral("   ")));
    ASSERT_TRUE(test::click(button(safety, "safetySend")));
    EXPECT_EQ(currentSnackBar(&window()), nullptr);
    EXPECT_EQ(stored(campaign.uuid)["safety_messages"].size(), 0u);

    // The card at index 3 stands for "Fade"; later tests pick it by the same index.
    ASSERT_TRUE(test::click(safety->cards()[3]));
    EXPECT_EQ(safety->signal(), QStringLiteral("Fade"));
    // Removes the blank note left from the first try, so this message consists of a signal alone.
    // That is enough to send, and the note is stored as "".
    safety->noteField()->setText(QString());
    ASSERT_TRUE(test::click(button(safety, "safetySend")));
    EXPECT_NE(currentSnackBar(&window()), nullptr);
    // Sending also drops the chosen signal. If it stayed, the note sent next would go out as
    // "Fade" instead of "Note".
    EXPECT_FALSE(safety->signal().has_value());
    ASSERT_TRUE(test::typeText(safety->noteField()->input(), QStringLiteral(" Too dark ")));
    ASSERT_TRUE(test::click(button(safety, "safetySend")));
    const std::string at = clock.localNow().toIso().toStdString();
    // A note without a signal gets the signal "Note", and " Too dark " is trimmed. Both messages
    // carry the same time, so the order comes from putting the new one in front, not from sorting
    // by time.
    EXPECT_EQ(stored(campaign.uuid)["safety_messages"].dump(),
              R"([{"signal":"Note","note":"Too dark","at":")" + at +
                  R"("},{"signal":"Fade","note":"","at":")" + at + R"("}])");
    EXPECT_EQ(safety->countLabel()->text(), QStringLiteral("2 private messages."));
    // Message 1 is the "Fade" one with the empty note. Its text label must not exist at all,
    // rather than be there and empty.
    EXPECT_EQ(safety->message(1)->findChild<TextLabel*>(QStringLiteral("safetyMessageText")), nullptr);
}

TEST_F(HubBodiesScreenTest, AnAwardIsGivenTwiceThenRevoked)
{
    startSignedIn();
    // The form knows nothing of "keep"; it is there to show that awarding changes the entry in
    // place and leaves other keys alone.
    openHub(QStringLiteral(R"({"achievements":[{"name":"Dragonslayer","notes":"","keep":1}]})"));
    auto* body = open<AchievementsHubBody>(QStringLiteral("achievements"));
    ASSERT_EQ(body->cards().size(), 1);
    AchievementCard* card = body->cards()[0];
    EXPECT_EQ(card->awardTo(), QStringLiteral("The party"));
    ASSERT_TRUE(test::typeText(card->noteField()->input(), QStringLiteral(" brave ")));
    ASSERT_TRUE(test::click(button(card, "achievementAward")));
    // The second award has a blank note. The stored award_note must remain "brave", so a blank
    // text does not overwrite an earlier one.
    ASSERT_TRUE(test::typeText(card->noteField()->input(), QStringLiteral("  ")));
    ASSERT_TRUE(test::click(button(card, "achievementAward")));
    // The same recipient may appear twice, because each award adds to awarded_to without looking
    // for duplicates.
    EXPECT_EQ(stored(campaign.uuid)["achievements"].dump(),
              R"([{"name":"Dragonslayer","notes":"","keep":1,"awarded_to":["The party","The party"],)"
              R"("status":"Earned","award_note":"brave"}])");
    EXPECT_EQ(card->recipientRows().size(), 2);
    // Takes away one entry, not every entry with that name: two times "The party" becomes one, and
    // the status stays "Earned".
    ASSERT_TRUE(test::click(button(card->recipientRows()[0], "achievementRevoke")));
    settle();
    EXPECT_EQ(stored(campaign.uuid)["achievements"][0]["awarded_to"].dump(), R"(["The party"])");
    EXPECT_EQ(stored(campaign.uuid)["achievements"][0]["status"], "Earned");
    // Row 0 is now the last recipient. Once the list is empty the status goes back to "Open".
    ASSERT_TRUE(test::click(button(card->recipientRows()[0], "achievementRevoke")));
    settle();
    EXPECT_EQ(stored(campaign.uuid)["achievements"][0]["status"], "Open");
    EXPECT_EQ(card->statusBadge()->text(), QStringLiteral("Open"));
}

TEST_F(HubBodiesScreenTest, NotesArePostedAndDeletedAndPersonalNotesKeepTheirSpaces)
{
    startSignedIn();
    openHub(QStringLiteral(R"({"personal_notes":"old"})"));
    auto* notes = open<CampaignNotesHubBody>(QStringLiteral("notes"));
    ASSERT_TRUE(test::typeText(notes->field()->input(), QStringLiteral(" First ")));
    ASSERT_TRUE(test::click(button(notes, "campaignNotePost")));
    // One minute passes, so the two notes get different times and "Second" is the newer one by
    // time as well as by posting.
    clock.advanceMillis(60'000);
    ASSERT_TRUE(test::typeText(notes->field()->input(), QStringLiteral("Second")));
    ASSERT_TRUE(test::click(button(notes, "campaignNotePost")));
    const Json posted = stored(campaign.uuid)["campaign_notes"];
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0]["body"], "Second");
    EXPECT_EQ(posted[1]["body"], "First");
    // A final Z marks UTC in ISO 8601, so the stored time does not depend on the time zone of
    // whoever posts.
    EXPECT_TRUE(QString::fromStdString(posted[0]["at"].get<std::string>()).endsWith(QLatin1Char('Z')));
    EXPECT_NE(posted[0]["author"], "");
    ASSERT_EQ(notes->noteCount(), 2);
    // Index 0 is the newest note, so "First" is the one left.
    ASSERT_TRUE(test::click(button(notes->note(0), "campaignNoteDelete")));
    settle();
    ASSERT_EQ(stored(campaign.uuid)["campaign_notes"].size(), 1u);
    EXPECT_EQ(stored(campaign.uuid)["campaign_notes"][0]["body"], "First");

    auto* personal = open<PersonalNotesHubBody>(QStringLiteral("personal-notes"));
    EXPECT_EQ(personal->field()->text(), QStringLiteral("old"));
    personal->field()->setText(QString());
    // Personal notes are stored exactly as typed, whereas the other texts in these tests lose the
    // spaces at their ends.
    ASSERT_TRUE(test::typeText(personal->field()->input(), QStringLiteral("  spaced  ")));
    ASSERT_TRUE(test::click(button(personal, "personalNotesSave")));
    EXPECT_EQ(stored(campaign.uuid)["personal_notes"], "  spaced  ");
}

TEST_F(HubBodiesScreenTest, APlaceIsEditedWithItsTypeClearedAndTheFirstIsDeleted)
{
    startSignedIn();
    // The first place has "body" but no "notes", plus a key the form does not know. The second has
    // neither type nor notes.
    openHub(QStringLiteral(R"({"places":[{"name":"Keep","type":"Region","body":"walls","extra":1},)"
                           R"({"name":"Mill","summary":"old"}]})"));
    auto* places = open<PlacesHubBody>(QStringLiteral("places"));
    ASSERT_EQ(places->table()->rowCount(), 2);
    ASSERT_TRUE(test::click(button(places->table()->cellAt(0, 3), "placeEdit")));
    // With no "notes" in the entry, the field is filled from "body".
    EXPECT_EQ(get<AppTextField>(QStringLiteral("placeNotes"))->text(), QStringLiteral("walls"));
    // An empty type is not stored as such and does not bring back "Region" either; it becomes
    // "Landmark".
    ASSERT_TRUE(clear(QStringLiteral("placeType")));
    ASSERT_TRUE(click(QStringLiteral("placeSave")));
    settle();
    // Saving writes the entry anew with four keys. The old "body" text moves to "notes", a missing
    // summary becomes "", and both "body" and "extra" are gone, unlike an award, which keeps its
    // unknown keys.
    EXPECT_EQ(stored(campaign.uuid)["places"][0].dump(),
              R"({"name":"Keep","type":"Landmark","summary":"","notes":"walls"})");

    // An emptied name keeps the place as it was.
    ASSERT_TRUE(test::click(button(places->table()->cellAt(1, 3), "placeView")));
    ASSERT_TRUE(clear(QStringLiteral("placeName")));
    ASSERT_TRUE(click(QStringLiteral("placeSave")));
    settle();
    // The entry is not even brought into the four-key form: no type and no notes have been added.
    EXPECT_EQ(stored(campaign.uuid)["places"][1].dump(), R"({"name":"Mill","summary":"old"})");

    // No dialog is answered here; the click alone deletes. The second place then moves up to index
    // 0.
    ASSERT_TRUE(test::click(button(places->table()->cellAt(0, 3), "placeDelete")));
    settle();
    EXPECT_EQ(stored(campaign.uuid)["places"].dump(), R"([{"name":"Mill","summary":"old"}])");
}

// Unsaved input lives in the widgets, not in the document. It has to outlast updates of the
// campaign while a section is open, and be gone once the section has been collapsed.
TEST_F(HubBodiesScreenTest, TypedTextsAndChoicesSurviveUpdatesAndGoOnCollapse)
{
    startSignedIn();
    openHub(QStringLiteral(R"({"achievements":[{"name":"A"},{"name":"B"}]})"));
    SheetData sheet;
    const Character rin = db().createCharacter(false, QStringLiteral("Rin"), sheet);
    // The member's character is what puts "Rin" among the recipients to choose from, beside "The
    // party".
    db().addMember(campaign.uuid, QStringLiteral("Rin's player"), rin.uuid);
    settle();
    auto* safety = open<SafetyHubBody>(QStringLiteral("safety"));
    auto* awards = open<AchievementsHubBody>(QStringLiteral("achievements"));
    ASSERT_EQ(awards->cards().size(), 2);
    ASSERT_TRUE(test::click(safety->cards()[3]));
    ASSERT_TRUE(test::chooseInSelect(awards->cards()[0]->recipientSelect(), QStringLiteral("Rin")));
    ASSERT_TRUE(test::typeText(awards->cards()[0]->noteField()->input(), QStringLiteral("first card")));
    // Typed last on purpose: this field then has the focus, and the test can check that an update
    // does not take it away.
    ASSERT_TRUE(test::typeText(safety->noteField()->input(), QStringLiteral("half typed")));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, safety->noteField()->input());

    db().createNpc(QStringLiteral("Guard"), QStringLiteral("{}")); // unrelated
    campaign = *state().read(campaignProvider(campaign.uuid)).state().latestOr({});
    // Adds "world" and leaves the awards as they are, so the hub gets a changed campaign in which
    // nothing the open bodies show is different.
    db().saveCampaign(campaign,
                      QStringLiteral(R"({"achievements":[{"name":"A"},{"name":"B"}],"world":"x"})"));
    settle();
    // Compares pointers: the body must be the same widget as before, not a new one with the texts
    // copied over.
    EXPECT_EQ(page->accordion(QStringLiteral("safety"))->body(), safety);
    EXPECT_EQ(safety->noteField()->text(), QStringLiteral("half typed"));
    EXPECT_EQ(safety->signal(), QStringLiteral("Fade"));
    EXPECT_EQ(awards->cards()[0]->awardTo(), QStringLiteral("Rin"));
    EXPECT_EQ(awards->cards()[0]->noteField()->text(), QStringLiteral("first card"));
    EXPECT_EQ(QApplication::focusWidget(), focused);

    // Deleting the first award: the second moves into the first card and takes its state.
    ASSERT_TRUE(test::click(button(awards->cards()[0], "achievementDelete")));
    settle();
    ASSERT_EQ(awards->cards().size(), 1);
    EXPECT_EQ(awards->cards()[0]->titleLabel()->text(), QStringLiteral("B"));
    EXPECT_EQ(awards->cards()[0]->awardTo(), QStringLiteral("Rin"));
    EXPECT_EQ(awards->cards()[0]->noteField()->text(), QStringLiteral("first card"));

    // From here on the old `safety` and `awards` pointers must not be used; both are fetched again
    // after the sections are reopened.
    page->toggle(QStringLiteral("safety"));
    page->toggle(QStringLiteral("achievements"));
    settle();
    safety = open<SafetyHubBody>(QStringLiteral("safety"));
    awards = open<AchievementsHubBody>(QStringLiteral("achievements"));
    EXPECT_TRUE(safety->noteField()->text().isEmpty());
    EXPECT_FALSE(safety->signal().has_value());
    EXPECT_EQ(awards->cards()[0]->awardTo(), QStringLiteral("The party"));
    EXPECT_TRUE(awards->cards()[0]->noteField()->text().isEmpty());
}

// One unreadable sheet must not take the table down: its row stays, with dashes for what the sheet
// would have supplied, and can still be opened.
TEST_F(HubBodiesScreenTest, ASheetThatIsNotJsonKeepsItsRowAndTheHubWorks)
{
    startSignedIn();
    openHub();
    SheetData first;
    first.overview()["race"] = "Elf";
    const Character a = db().createCharacter(false, QStringLiteral("Aria"), first);
    // Inserted as a raw row because createCharacter() takes a SheetData, which leaves no way to
    // pass text that is not JSON.
    db().insertCharacterCopy({{"uuid", "broken-1"},
                              {"name", "Broken"},
                              {"sheet_json", "{not json"},
                              {"created_at", "2025-01-01T10:00:00.000"},
                              {"updated_at", "2025-01-01T10:00:00.000"}});
    SheetData third;
    const Character c = db().createCharacter(false, QStringLiteral("Cato"), third);
    // The broken character joins between two good ones, so a table that stopped at the bad sheet
    // would lack the third row.
    for (const QString& uuid : {a.uuid, QStringLiteral("broken-1"), c.uuid})
        db().addMember(campaign.uuid, QStringLiteral("Seat"), uuid);
    settle();
    auto* characters = open<CharactersHubBody>(QStringLiteral("characters"));
    ASSERT_NE(characters, nullptr);
    ASSERT_EQ(characters->table()->rowCount(), 3);
    // The cast is unchecked, so this helper may be used only for text columns, here 0 to 3. Column
    // 4 holds the button.
    const auto cell = [&](int row, int column) {
        return static_cast<BodyCell*>(characters->table()->cellAt(row, column))->label()->text();
    };
    EXPECT_EQ(cell(0, 1), QStringLiteral("Elf"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("Broken"));
    // The name in column 0 comes from the character's own record and survives; columns 1 to 3
    // depend on the sheet, as "Elf" in the first row shows.
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(cell(1, column), QStringLiteral("—")) << column;
    EXPECT_EQ(cell(2, 0), QStringLiteral("Cato"));
    ASSERT_TRUE(test::click(button(characters->table()->cellAt(1, 4), "characterOpen")));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/broken-1"));
}

} // namespace
} // namespace rurevuru
