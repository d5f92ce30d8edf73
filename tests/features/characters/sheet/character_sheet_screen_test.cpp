/*
 * Drives the character sheet page through clicks and keys and checks three things against each
 * other: what the widgets show, the page's working copy and what reaches the SQLite store. A test
 * stores a sheet with createSheet(), opens it with openSheet() and changes it; view mode writes
 * the working copy 400 ms after the last change, while edit mode holds changes back until they are
 * saved. advance() moves time on, stored() reads the sheet back and writes() counts the saves.
 * start() has to run before the first expected count, since it begins the counting.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "support/ui/screen_fixture.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/edit/edit_floating_bar.h"
#include "features/characters/sheet/favorite_star_button.h"
#include "features/characters/sheet/play/play_block.h"
#include "features/characters/sheet/play/play_panel.h"
#include "features/characters/sheet/sheet_header.h"
#include "features/characters/sheet/view/check_row.h"
#include "features/characters/sheet/view/saves_skills_row.h"
#include "features/characters/sheet/view/sheet_view_body.h"
#include "state/character_providers.h"
#include "state/object_value.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "widgets/app_menu_button.h"
#include "widgets/app_select.h"
#include "widgets/overlay_host.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <utility>

#include <sqlite3.h>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

// Adds to the shared sheet fixture the write counter's start, Control shortcuts, skill lookup and
// one sample sheet whose numbers the expectations below are worked out from.
class CharacterSheetScreenTest : public test::SheetScreenFixture
{
protected:
    void start() { startCountingWrites(); }

    // The sheet's shortcuts, pressed where the keyboard focus is.
    void press(Qt::Key key)
    {
        // The key goes to whichever widget has the focus, so a page that lost the focus makes the
        // shortcut tests fail. The ASSERT leaves only this helper, not the calling test.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, Qt::ControlModifier);
        settle();
    }

    // Looks the row up anew on each call. Comparing the result with a pointer kept from earlier
    // therefore shows whether the row was kept or built again.
    CheckRow* skill(const QString& key) { return get<CheckRow>(QStringLiteral("skill_") + key); }

    // Each call parses a new copy that a test may change freely. Level 5 gives a proficiency bonus
    // of +3, and the abilities give Str +3, Dex +2, Int +0 and Wis +1, so athletics, which is
    // proficient, stands at +6 and stealth, which is not, at +2.
    static Json fighter()
    {
        return Json::parse(R"({
            "overview": {"name": "Mira", "race": "Elf", "classes": [{"name": "Fighter", "level": 5}],
                         "player": "Sam", "alignment": "Neutral good", "xp": 6500},
            "abilities": {"str": 16, "dex": 14, "con": 15, "int": 10, "wis": 12, "cha": 8},
            "combat": {"ac": 17, "hp": 38, "max_hp": 44, "speed": 30, "hit_dice": "5d10", "death_success": 1},
            "skills_saves": {"saves": ["str", "con"], "proficiencies": ["athletics", "perception"]},
            "weapons": [{"name": "Longsword", "attack": "+6", "damage": "1d8+3 slashing", "notes": "Versatile"},
                        {"name": "Longbow", "attack": "+5", "damage": "1d8+2 piercing"}]
        })");
    }
};

TEST_F(CharacterSheetScreenTest, MissingAndUnreadableCharactersShowTheirTextAndWriteNothing)
{
    start();
    CharacterSheetScreen* page = openSheet(QStringLiteral("no-such-character"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::notFound);
    EXPECT_EQ(page->stateView()->notFoundLabel()->text(), QStringLiteral("Character not found"));

    const QString uuid = createSheet(fighter());
    sqlite3_stmt* statement = nullptr;
    // The broken text is put in with plain SQL because the app's own save writes a decoded sheet
    // and could not produce it. The JSON stops before the value of "overview".
    sqlite3_prepare_v2(db().ready(), "UPDATE characters SET sheet_json = '{\"overview\": ' WHERE uuid = ?",
                       -1, &statement, nullptr);
    const QByteArray key = uuid.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the key's bytes.
    sqlite3_bind_text(statement, 1, key.constData(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    // Read after the UPDATE above, so that statement cannot disturb the comparison at the end.
    const int before = writes();
    page = openSheet(uuid);
    auto* unreadable = get<TextLabel>(QStringLiteral("sheetUnreadableText"));
    ASSERT_NE(unreadable, nullptr);
    EXPECT_TRUE(unreadable->isVisible());
    EXPECT_EQ(unreadable->colorToken(), &AppTokens::destructive);
    EXPECT_TRUE(unreadable->text().startsWith(QStringLiteral("Could not read this character sheet: ")));
    // The fixed prefix is 37 characters long with its trailing space, so more than 40 means that
    // at least four characters of the parser's message were added.
    EXPECT_GT(unreadable->text().size(), 40) << "the parser's message follows";
    EXPECT_EQ(page->findChild<SheetHeader*>(), nullptr) << "no sheet is built from an unreadable one";
    // Both ways to save are tried, the direct call and Ctrl+S. With no decoded sheet to write,
    // either one could only replace the stored text, which the last check expects unchanged to the
    // letter.
    page->save();
    press(Qt::Key_S);
    // The header's way back to the list stands beside the error.
    auto* back = get<QPushButton>(QStringLiteral("sheetUnreadableBack"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QStringLiteral("All characters"));
    ASSERT_TRUE(click(QStringLiteral("sheetUnreadableBack")));
    EXPECT_EQ(currentPath(), QStringLiteral("/characters"));
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(db().characterByUuid(uuid)->sheetJson, QStringLiteral("{\"overview\": "));
}

// An unreadable NPC sheet leads back to the NPCs.
TEST_F(CharacterSheetScreenTest, AnUnreadableNpcSheetLeadsBackToTheNpcs)
{
    start();
    const QString uuid = createSheet(fighter());
    // No WHERE is needed, as this test stores a single character. The same statement makes the
    // sheet unreadable and turns the character into an NPC, so the way back has to come from the
    // record and not from the sheet.
    sqlite3_exec(db().ready(), "UPDATE characters SET sheet_json = '[1,', is_npc = 1", nullptr, nullptr,
                 nullptr);
    const int before = writes();
    ASSERT_NE(openSheet(uuid), nullptr);
    ASSERT_TRUE(click(QStringLiteral("sheetUnreadableBack")));
    EXPECT_EQ(currentPath(), QStringLiteral("/npcs"));
    EXPECT_EQ(writes(), before);
}

// A sheet without any class cannot raise its same class: the dialog says so, stays open
// and nothing is written; choosing a class still works from there.
TEST_F(CharacterSheetScreenTest, LevelUpWithoutAClassSaysWhyAndWritesNothing)
{
    start();
    Json sheet = fighter();
    sheet["overview"]["classes"] = Json::array();
    const QString uuid = createSheet(sheet);
    ASSERT_NE(openSheet(uuid), nullptr);
    const int before = writes();
    ASSERT_TRUE(click(QStringLiteral("sheetMenu")));
    ASSERT_TRUE(pickMenu(QStringLiteral("Level up")));
    // The notice exists from the start but is hidden; only a refused submit shows it.
    EXPECT_FALSE(get<QWidget>(QStringLiteral("levelUpNoClass"))->isVisible());
    ASSERT_TRUE(click(QStringLiteral("levelUpSubmit")));
    // As long as the autosave delay, so a write queued by the refused submit would have been
    // counted by now.
    advance(400ms);
    auto* notice = get<QWidget>(QStringLiteral("levelUpNoClass"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible()) << "the dialog stays open with its notice";
    EXPECT_EQ(writes(), before);
    EXPECT_TRUE(stored(uuid).classLevels().empty());
    // The pictures are taken while the dialog still stands with its notice, before Cancel closes
    // it.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(mode == ThemeMode::light ? QStringLiteral("sheet_level_up_no_class_light")
                                      : QStringLiteral("sheet_level_up_no_class_dark"));
    }
    ASSERT_TRUE(click(QStringLiteral("levelUpCancel")));
    advance(400ms);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(writes(), before);
}

// The character's stream fails, as when the store cannot be read: the page shows the
// store's message where the sheet goes, in the error colour, and writes nothing.
TEST_F(CharacterSheetScreenTest, AStreamErrorShowsTheStoresMessageInPlaceOfTheSheet)
{
    // The failure is set up before the page opens, so the page meets the error instead of a first
    // delivery of the character.
    failQuery(characterProvider, QStringLiteral("database disk image is malformed"));
    start();
    const QString uuid = createSheet(fighter());
    const int before = writes();
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::error);
    EXPECT_EQ(page->stateView()->errorLabel()->text(), QStringLiteral("database disk image is malformed"));
    EXPECT_EQ(page->stateView()->errorLabel()->colorToken(), &AppTokens::destructive);
    EXPECT_EQ(page->findChild<SheetHeader*>(), nullptr) << "no sheet is built from a failed stream";
    // Saving, the shortcut and leaving the page are the ways a write could start. None may write
    // here, because no sheet was ever loaded into the page.
    page->save();
    press(Qt::Key_S);
    go(QStringLiteral("/characters"));
    EXPECT_EQ(writes(), before);
}

// Pins the delay to the millisecond: each change starts the 400 ms again, and the whole burst ends
// in one write.
TEST_F(CharacterSheetScreenTest, ABurstOfTogglesIsWrittenOnce400MsAfterTheLast)
{
    start();
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    QWidget* body = page->viewBody();
    CheckRow* stealth = skill(QStringLiteral("stealth"));
    // The taps fall at 0, 100 and so on up to 900 ms, so the burst outlasts 400 ms. A delay
    // counted from the first tap would have written in the middle of it. The last advance leaves
    // the clock 100 ms past the last tap.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(test::click(stealth));
        advance(100ms);
    }
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(stealth->isProficient(), false) << "ten taps: back where it began";
    // 100 ms from the loop and 299 ms here make 399, one short of the delay; the next millisecond
    // completes the 400.
    advance(299ms);
    EXPECT_EQ(writes(), 0);
    advance(1ms);
    // The ten taps cancel each other out, yet the write still happens: a waiting save is not
    // dropped because the sheet is back to its old values.
    EXPECT_EQ(writes(), 1);
    advance(2s);
    EXPECT_EQ(writes(), 1);

    ASSERT_TRUE(test::click(stealth));
    // Dex 14 gives +2 and level 5 adds +3 once stealth is proficient. The text is checked before
    // any time passes, so it cannot depend on the write.
    EXPECT_EQ(stealth->bonusText()->text(), QStringLiteral("+5")) << "shown at once";
    advance(400ms);
    EXPECT_EQ(writes(), 2);
    EXPECT_TRUE(stored(uuid).skillProficiencies().contains(QStringLiteral("stealth")));
    // The page's own writes come back as deliveries: the body and its rows stay as they are.
    EXPECT_EQ(page->viewBody(), body);
    EXPECT_EQ(skill(QStringLiteral("stealth")), stealth);
}

// A direct save does not cancel the waiting autosave, so one change followed by Ctrl+S is written
// twice: at once, and again when the 400 ms are over.
TEST_F(CharacterSheetScreenTest, CtrlSWritesAtOnceAndThePendingAutosaveStillFires)
{
    start();
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == page)
        << "the page takes the focus when first shown";
    ASSERT_TRUE(test::click(skill(QStringLiteral("arcana"))));
    press(Qt::Key_S);
    EXPECT_EQ(writes(), 1);
    EXPECT_TRUE(stored(uuid).skillProficiencies().contains(QStringLiteral("arcana")));
    advance(400ms);
    EXPECT_EQ(writes(), 2);

    // Only Control counts; Ctrl+P hands the sheet to the printer and writes nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // These keys are sent without press(), which adds Control alone and so could not try another
    // modifier.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    press(Qt::Key_P);
    settle();
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(currentPage(), page);
}

// Edit mode works on the same SheetData as view mode, with a snapshot kept for Cancel. The test
// follows one change that is cancelled, one saved by button and one saved by Ctrl+S.
TEST_F(CharacterSheetScreenTest, CancelRestoresTheSheetAndSaveChangesWritesOnce)
{
    start();
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    // The address is kept to show that Cancel restores the content inside this object. Code that
    // holds a reference to the working copy would be left behind if the object were replaced.
    SheetData* working = &page->sheet();

    ASSERT_TRUE(click(QStringLiteral("sheetMenu")));
    ASSERT_TRUE(pickMenu(QStringLiteral("Edit sheet")));
    ASSERT_TRUE(page->isEditing());
    EXPECT_EQ(page->viewBody(), nullptr) << "the view body goes when editing begins";
    ASSERT_NE(page->editBody(), nullptr);
    ASSERT_NE(page->floatingBar(), nullptr);
    EXPECT_TRUE(page->floatingBar()->isVisible());
    EXPECT_EQ(page->header()->modeText()->text(),
              QStringLiteral("Editing character sheet \u2014 save to keep changes."));

    // An edit form changes the working copy in place and asks for a redraw only.
    page->sheet().combat()["ac"] = 21;
    // In view mode this would lead to a write after 400 ms; in edit mode a whole second passes
    // without one, so an unfinished edit never reaches the store by itself.
    page->queueSave();
    advance(1s);
    EXPECT_EQ(writes(), 0);
    ASSERT_TRUE(click(QStringLiteral("sheetFloatingCancel")));
    EXPECT_FALSE(page->isEditing());
    EXPECT_EQ(&page->sheet(), working) << "the snapshot goes back into the one working copy";
    EXPECT_EQ(page->sheet().ac(), 17);
    EXPECT_EQ(writes(), 0);
    ASSERT_NE(page->viewBody(), nullptr);
    EXPECT_FALSE(page->floatingBar()->isVisible());

    page->enterEdit();
    page->sheet().combat()["ac"] = 19;
    // The queued save must leave nothing behind once the button has written: the count is 1
    // straight after the click and still 1 a second later.
    page->queueSave();
    ASSERT_TRUE(click(QStringLiteral("sheetSave")));
    EXPECT_FALSE(page->isEditing());
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(stored(uuid).ac(), 19);
    advance(1s);
    EXPECT_EQ(writes(), 1);

    // Ctrl+S in edit mode saves and leaves it.
    page->enterEdit();
    page->sheet().combat()["ac"] = 20;
    press(Qt::Key_S);
    EXPECT_FALSE(page->isEditing());
    EXPECT_EQ(writes(), 2);
    EXPECT_EQ(stored(uuid).ac(), 20);
}

// Three events write a waiting change without its delay: entering edit mode, going to another page
// and closing the window. Each gets its own skill, so the stored sheet shows which change arrived.
TEST_F(CharacterSheetScreenTest, AWaitingChangeIsWrittenWhenEditingBeginsOrThePageGoes)
{
    start();
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::click(skill(QStringLiteral("history"))));
    advance(100ms);
    // Only 100 of the 400 ms have passed. The change has to be written before the edits begin, or
    // Cancel and the autosave would disagree about whether it belongs to them.
    page->enterEdit();
    EXPECT_EQ(writes(), 1);
    EXPECT_TRUE(stored(uuid).skillProficiencies().contains(QStringLiteral("history")));
    ASSERT_TRUE(click(QStringLiteral("sheetSave")));
    EXPECT_EQ(writes(), 2) << "Save changes still writes";
    advance(1s);
    // Still 2, so writing early also used up the waiting autosave; otherwise a third write would
    // come in this second.
    EXPECT_EQ(writes(), 2);
    // The view body was removed for editing and is built again after the save, so the test waits
    // for opening() to end before it looks for a skill row.
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));

    ASSERT_TRUE(test::click(skill(QStringLiteral("insight"))));
    // Nothing is advanced between the tap and leaving, so the write has to come from the leaving
    // itself. The second that follows shows that no timer outlives it.
    go(QStringLiteral("/characters"));
    EXPECT_EQ(writes(), 3);
    EXPECT_TRUE(stored(uuid).skillProficiencies().contains(QStringLiteral("insight")));
    advance(1s);
    EXPECT_EQ(writes(), 3);

    openSheet(uuid);
    ASSERT_TRUE(test::click(skill(QStringLiteral("nature"))));
    window().close();
    settle();
    EXPECT_EQ(writes(), 4);
    EXPECT_TRUE(stored(uuid).skillProficiencies().contains(QStringLiteral("nature")));
}

// One page object is given a second character, so everything kept for the first one has to go: the
// edit mode, the unsaved edit, the scroll position and the ticked skill.
TEST_F(CharacterSheetScreenTest, AnotherCharacterWritesTheWaitingChangeAndStartsAfresh)
{
    start();
    resizeWindow(1100, 700);
    const QString first = createSheet(fighter());
    Json other = fighter();
    // A different armour class tells the two sheets apart: 17 for the first, 12 for the second and
    // 30 for the edit that must be lost.
    other["combat"]["ac"] = 12;
    const QString second = createSheet(other);
    CharacterSheetScreen* page = openSheet(first);
    ASSERT_NE(page, nullptr);
    page->scrollArea()->verticalScrollBar()->setValue(250);
    ASSERT_TRUE(test::click(skill(QStringLiteral("religion"))));
    // Entering edit mode writes the religion tick, which is the single write counted below. The
    // change to 30 comes after it and so is not part of what is stored.
    page->enterEdit();
    page->sheet().combat()["ac"] = 30; // an unsaved edit, dropped with the mode

    PageParams params;
    params.uuid = second;
    // Calling setRoute() directly keeps the same page. openSheet() is not used here because the
    // point is what the page does with its old state.
    page->setRoute(params, Location{QStringLiteral("/characters/") + second, {}});
    settle();
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
    EXPECT_EQ(writes(), 1);
    EXPECT_TRUE(stored(first).skillProficiencies().contains(QStringLiteral("religion")));
    EXPECT_EQ(stored(first).ac(), 17);
    EXPECT_FALSE(page->isEditing());
    EXPECT_EQ(page->sheet().ac(), 12);
    EXPECT_EQ(page->character()->uuid, second);
    EXPECT_EQ(page->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(skill(QStringLiteral("religion"))->isProficient());
}

TEST_F(CharacterSheetScreenTest, AFailedWriteShowsASnackBarAndKeepsTheWorkingCopyForTheNextSave)
{
    start();
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    // A temporary trigger makes each UPDATE of the characters table fail with the text "disk is
    // full", while reads go on working, so stored() can still show what was kept. It belongs to
    // this database connection and stays until the call with false drops it.
    const auto refuseWrites = [this](bool refuse) {
        const char* sql = refuse ? "CREATE TEMP TRIGGER refuse_sheet_writes BEFORE UPDATE ON main.characters "
                                   "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"
                                 : "DROP TRIGGER refuse_sheet_writes;";
        ASSERT_EQ(sqlite3_exec(db().ready(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    };
    refuseWrites(true);
    ASSERT_TRUE(test::click(skill(QStringLiteral("survival"))));
    advance(400ms);
    EXPECT_TRUE(snackBarText().contains(QStringLiteral("disk is full"))) << "a failed autosave is shown";
    EXPECT_FALSE(page->hasPendingSave()) << "and not retried by itself";
    EXPECT_FALSE(stored(uuid).skillProficiencies().contains(QStringLiteral("survival")));
    EXPECT_TRUE(page->sheet().skillProficiencies().contains(QStringLiteral("survival")))
        << "the working copy keeps the change";

    // While writes keep failing the user is told once, not after every change.
    advance(5s);
    ASSERT_TRUE(snackBarText().isEmpty());
    ASSERT_TRUE(test::click(skill(QStringLiteral("stealth"))));
    advance(400ms);
    EXPECT_TRUE(snackBarText().isEmpty());

    // The next autosave writes the whole working copy, the earlier change with it.
    refuseWrites(false);
    ASSERT_TRUE(test::click(skill(QStringLiteral("religion"))));
    advance(400ms);
    EXPECT_TRUE(stored(uuid).skillProficiencies().contains(QStringLiteral("survival")));
    EXPECT_TRUE(stored(uuid).skillProficiencies().contains(QStringLiteral("stealth")));
    EXPECT_TRUE(stored(uuid).skillProficiencies().contains(QStringLiteral("religion")));

    // "Save changes" that fails says so and stays in edit mode with the edits in place.
    refuseWrites(true);
    page->enterEdit();
    page->sheet().combat()["ac"] = 23;
    // Unlike a repeated autosave failure, a failed button press is always answered here, and the
    // page must not leave edit mode, since the edits exist nowhere but in the working copy.
    ASSERT_TRUE(click(QStringLiteral("sheetSave")));
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(page->sheet().ac(), 23) << "the edits stay for another try";
    EXPECT_TRUE(snackBarText().contains(QStringLiteral("disk is full")));
    refuseWrites(false);
    ASSERT_TRUE(click(QStringLiteral("sheetFloatingSave")));
    EXPECT_FALSE(page->isEditing());
    EXPECT_EQ(stored(uuid).ac(), 23);
    // The failures were shown to the user, and this message must not appear in the log as well.
    EXPECT_EQ(log.count(QStringLiteral("The character sheet could not be saved")), 0);
}

// Once a sheet is open, a later delivery updates the record, such as the favourite and pin flags,
// but not the working copy, so a change from elsewhere cannot overwrite what the user is doing.
TEST_F(CharacterSheetScreenTest, LaterDeliveriesChangeTheRecordOnly)
{
    start();
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    // A pull changes the stored sheet: the page keeps its working copy, and its next write wins.
    Character record = *db().characterByUuid(uuid);
    SheetData pulled = stored(uuid);
    // The store now holds 5 while the page still has 17. The save at the end puts 17 back, and the
    // favourite flag set in between survives it.
    pulled.combat()["ac"] = 5;
    db().saveCharacter(record, pulled);
    settle();
    EXPECT_EQ(page->sheet().ac(), 17);
    ASSERT_TRUE(click(QStringLiteral("sheetFavorite")));
    EXPECT_TRUE(page->character()->isFavorite);
    EXPECT_EQ(page->header()->favoriteButton()->toolTip(), QStringLiteral("Unfavorite"));
    ASSERT_TRUE(click(QStringLiteral("sheetPin")));
    EXPECT_TRUE(page->isPinned());
    EXPECT_EQ(page->header()->pinButton()->toolTip(), QStringLiteral("Unpin from sidebar"));
    page->save();
    EXPECT_EQ(stored(uuid).ac(), 17);
    EXPECT_TRUE(db().characterByUuid(uuid)->isFavorite) << "the write keeps the record's flags";
}

// Switching play mode hides and shows sections without building the page again. Kept pointers
// prove that the widgets are the same, and the scroll bar must stay at 300.
TEST_F(CharacterSheetScreenTest, PlayModeAndTogglesKeepTheWidgetsAndTheScrollPosition)
{
    start();
    resizeWindow(1100, 700);
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    // Guards the test itself: in a window where the page could not scroll this far, the value
    // would be held lower and the position checks would mean nothing.
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(300);
    QWidget* body = page->viewBody();
    QWidget* header = page->header();
    CheckRow* stealth = skill(QStringLiteral("stealth"));
    QWidget* personality = page->viewBody()->sectionSlot(QStringLiteral("personality"));
    ASSERT_NE(personality, nullptr);

    ASSERT_TRUE(test::click(stealth));
    ASSERT_TRUE(click(QStringLiteral("sheetMenu")));
    ASSERT_TRUE(pickMenu(QStringLiteral("Play mode")));
    EXPECT_TRUE(state().read(playModeProvider).get());
    EXPECT_EQ(page->viewBody(), body);
    EXPECT_EQ(page->header(), header);
    EXPECT_EQ(skill(QStringLiteral("stealth")), stealth);
    EXPECT_EQ(bar->value(), 300);
    // The section is hidden but not destroyed. sectionSlot() answers null for it meanwhile, and
    // returns the very same widget when play mode ends.
    EXPECT_TRUE(personality->isHidden());
    EXPECT_EQ(page->viewBody()->sectionSlot(QStringLiteral("personality")), nullptr);
    QStringList labels;
    for (const AppSelectOption& option : page->header()->jumpSelect()->options())
        labels.append(option.label);
    EXPECT_FALSE(labels.contains(QStringLiteral("Personality")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Extra & treasure")));
    EXPECT_EQ(labels.front(), QStringLiteral("Play"));

    ASSERT_TRUE(click(QStringLiteral("sheetMenu")));
    EXPECT_TRUE(page->header()->menuButton()->isMenuOpen());
    // The entry's text changes with the state, so the same entry is now found as "Play mode on",
    // and picking it switches the mode off.
    ASSERT_TRUE(pickMenu(QStringLiteral("Play mode on")));
    EXPECT_FALSE(state().read(playModeProvider).get());
    EXPECT_FALSE(personality->isHidden());
    EXPECT_EQ(page->viewBody()->sectionSlot(QStringLiteral("personality")), personality);
    EXPECT_EQ(bar->value(), 300);

    // Edit mode shows every section, play mode or not, and no "Play".
    state().read(playModeProvider).setEnabled(true);
    settle();
    page->enterEdit();
    // The list is used a second time, so the labels from play mode have to go before the count.
    labels.clear();
    for (const AppSelectOption& option : page->header()->jumpSelect()->options())
        labels.append(option.label);
    EXPECT_EQ(labels.size(), 17);
    EXPECT_FALSE(labels.contains(QStringLiteral("Play")));
}

// A jump stops with the target 8 percent of the viewport's height below its top edge. With a
// viewport of 600 and a section at 900, the bar ends at 900 - 48 = 852.
TEST_F(CharacterSheetScreenTest, JumpsScrollTheTargetTo8PercentOfTheViewport)
{
    start();
    resizeWindow(1100, 700);
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    const int viewport = page->scrollArea()->viewport()->height();
    QWidget* content = page->scrollArea()->widget();
    // Measured against the scrolled content and not the window, so the result is the same wherever
    // the bar stands at the time.
    const auto topOf = [content](QWidget* widget) { return widget->mapTo(content, QPoint(0, 0)).y(); };

    ASSERT_TRUE(choose(QStringLiteral("sheetJump"), QStringLiteral("Combat")));
    // The select goes back to its prompt and holds no value, so it works as a menu of places and
    // not as a setting.
    EXPECT_EQ(page->header()->jumpSelect()->triggerText(), QStringLiteral("Choose a section"));
    EXPECT_EQ(page->header()->jumpSelect()->value(), QVariant());
    // The scroll is animated: after 110 ms the bar has to be on its way, and after 230 ms in all
    // it has to be exactly at its goal.
    advance(110ms);
    const int combatTop = topOf(page->viewBody()->sectionSlot(QStringLiteral("combat")));
    const int wanted = int(std::lround(combatTop - 0.08 * viewport));
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), wanted) << "still moving";
    advance(120ms);
    EXPECT_EQ(bar->value(), wanted);

    page->jumpTo(QStringLiteral("sharing"));
    advance(300ms);
    // The sharing section is too near the end to reach the 8 percent mark, so the bar stops at its
    // maximum. The play panel below is the opposite case, where the goal may fall under 0.
    EXPECT_EQ(bar->value(), bar->maximum()) << "held within the scroll range";
    page->jumpTo(QStringLiteral("play"));
    advance(300ms);
    EXPECT_EQ(bar->value(),
              std::max(0, int(std::lround(topOf(get(QStringLiteral("sheetPlayPanel"))) - 0.08 * viewport))));

    // Targets that are not on the page do nothing.
    state().read(playModeProvider).setEnabled(true);
    settle();
    bar->setValue(200);
    // "story" is a section that play mode takes off the page, and "nowhere" is no section at all.
    // Both have to leave the bar at 200.
    for (const char* id : {"story", "nowhere"}) {
        page->jumpTo(QString::fromLatin1(id));
        advance(300ms);
        EXPECT_EQ(bar->value(), 200) << id;
    }
    page->enterEdit();
    settle();
    // Entering edit mode may move the bar, so the value to compare with is read afterwards.
    const int editing = bar->value();
    page->jumpTo(QStringLiteral("play"));
    advance(300ms);
    EXPECT_EQ(bar->value(), editing) << "no play panel while editing";
    EXPECT_NE(page->editBody()->findChild<QWidget*>(QStringLiteral("section_story")), nullptr)
        << "edit mode holds every section";
}

TEST_F(CharacterSheetScreenTest, MenuEntriesLeadWhereTheySay)
{
    start();
    const QString pc = createSheet(fighter());
    // The same sheet stored as an NPC, so that a difference in the menu can come only from the
    // record.
    const QString npc = createSheet(fighter(), QStringLiteral("Mira"), true);
    struct Case
    {
        QString uuid;
        QString entry;
        QString path;
    };
    const QList<Case> cases{
        {pc, QStringLiteral("Character builder"), QStringLiteral("/characters/builder")},
        {pc, QStringLiteral("Action Guild"), QStringLiteral("/characters/action-guild")},
        {pc, QStringLiteral("All characters"), QStringLiteral("/characters")},
        {npc, QStringLiteral("All NPCs"), QStringLiteral("/npcs")},
    };
    // Each entry leads away from the page, so the sheet is opened again for every case.
    for (const Case& c : cases) {
        ASSERT_NE(openSheet(c.uuid), nullptr);
        ASSERT_TRUE(click(QStringLiteral("sheetMenu")));
        ASSERT_TRUE(pickMenu(c.entry));
        EXPECT_EQ(currentPath(), c.path) << c.entry.toStdString();
        EXPECT_NE(currentPageName(), QStringLiteral("CharacterSheetScreen"));
    }
    // "Share" scrolls to the sharing section first.
    resizeWindow(1100, 700);
    CharacterSheetScreen* page = openSheet(pc);
    ASSERT_TRUE(click(QStringLiteral("sheetMenu")));
    ASSERT_TRUE(pickMenu(QStringLiteral("Share")));
    advance(300ms);
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    // Sharing lies at the end of the page, so arriving there means the bar is at its maximum.
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(CharacterSheetScreenTest, LevelUpFromTheMenuShowsInThePlayPanelAndHandsTheKeyboardBack)
{
    start();
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->playPanel(), nullptr);
    // The panel's two texts are joined into one line, which starts "38 / 44 | " for the sample
    // sheet. expected() builds the same line from a stored sheet, so the test compares panel and
    // store without fixing how many hit points a level brings.
    const auto shown = [page] {
        return page->playPanel()->hitPointsBlock()->valueLabel()->text() + QStringLiteral(" | ") +
               page->playPanel()->hitDiceBlock()->valueLabel()->text();
    };
    const auto expected = [](const SheetData& sheet) {
        return QStringLiteral("%1 / %2 | %3 / %4  %5")
            .arg(sheet.hp())
            .arg(sheet.maxHp())
            .arg(sheet.hitDiceLeft())
            .arg(sheet.hitDiceMax())
            .arg(sheet.hitDiceType());
    };
    ASSERT_EQ(stored(uuid).maxHp(), 44);
    EXPECT_EQ(shown(), expected(stored(uuid)));
    // Kept to show that the level up fills the existing panel with new values.
    QWidget* panel = page->playPanel();

    ASSERT_TRUE(click(QStringLiteral("sheetMenu")));
    ASSERT_TRUE(pickMenu(QStringLiteral("Level up")));
    ASSERT_TRUE(click(QStringLiteral("levelUpSubmit")));
    advance(400ms);
    const SheetData after = stored(uuid);
    ASSERT_EQ(after.level(), 6);
    EXPECT_EQ(page->playPanel(), panel) << "the panel is shown again, not made again";
    EXPECT_EQ(shown(), expected(after));
    EXPECT_GT(after.maxHp(), 44);

    // With the dialog gone the keyboard is back on the page, on the Menu it was opened from:
    // the frame's shortcuts work without a click.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(page == focused || page->isAncestorOf(focused)) << focused->metaObject()->className();
    EXPECT_EQ(focused, get(QStringLiteral("sheetMenu"))) << focused->metaObject()->className();
    // The campaign is the only thing this test pins, so Ctrl+1 has to open it. The key goes to the
    // focused Menu button, which shows that the shortcut gets through from there.
    db().togglePin(QStringLiteral("campaign"), QStringLiteral("c1"));
    settle();
    press(Qt::Key_1);
    EXPECT_EQ(currentPath(), QStringLiteral("/campaigns/c1"));
}

// What a player changes at the table shows at once, with every value that follows from it,
// wherever on the sheet that value is.
TEST_F(CharacterSheetScreenTest, EachEditShowsTheValuesThatFollowFromItAtOnce)
{
    start();
    Json document = fighter();
    // Level 8 is the last with a proficiency bonus of +3. One level up makes it +4, which changes
    // every proficient skill at the same time.
    document["overview"]["classes"][0]["level"] = 8;
    CharacterSheetScreen* page = openSheet(createSheet(document));
    ASSERT_NE(page, nullptr);
    // Collects the text of each label inside a part, so a case can ask for a value without knowing
    // which label holds it.
    const auto textsOf = [this](const QString& name) {
        QStringList texts;
        for (TextLabel* label : get<QWidget>(name)->findChildren<TextLabel*>())
            texts << label->text();
        return texts;
    };
    struct Case
    {
        const char* edit;
        // A function, so that the edit happens when the loop reaches its case and not when the
        // table is filled.
        std::function<void()> make;
        // Object names of parts with a text each must show, and skills with their bonus.
        QList<std::pair<const char*, const char*>> texts;
        QList<std::pair<const char*, const char*>> skills;
    };
    // The cases build on each other and their order matters. HP goes from 38 to 37. History with
    // Int 10 gets 0 + 3. Perception falls to Wis +1, and passive perception with it from 14 to 10
    // + 1 = 11. At level 9 athletics is 3 + 4 = 7 and history 0 + 4, while perception, unticked
    // before, stays at +1.
    const Case cases[] = {
        {"HP down one",
         [this] { ASSERT_TRUE(click(QStringLiteral("playHpMinus"))); },
         {{"sheetPlayPanel", "37 / 44"}, {"sheetCombat", "37 / 44"}},
         {}},
        {"a skill ticked",
         [this] { ASSERT_TRUE(test::click(skill(QStringLiteral("history")))); },
         {},
         {{"history", "+3"}}},
        {"perception unticked",
         [this] { ASSERT_TRUE(test::click(skill(QStringLiteral("perception")))); },
         {{"sheetOverview", "11"}},
         {{"perception", "+1"}}},
        {"a level up past 8",
         [this] {
             ASSERT_TRUE(click(QStringLiteral("sheetMenu")));
             ASSERT_TRUE(pickMenu(QStringLiteral("Level up")));
             ASSERT_TRUE(click(QStringLiteral("levelUpSubmit")));
         },
         {{"sheetOverview", "+4"}},
         {{"athletics", "+7"}, {"history", "+4"}, {"perception", "+1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // No time is advanced between the edit and the checks, so values that appeared only with
        // the autosave would fail.
        c.make();
        for (const auto& [name, text] : c.texts)
            EXPECT_TRUE(textsOf(QString::fromLatin1(name)).contains(QString::fromLatin1(text)))
                << name << ": " << textsOf(QString::fromLatin1(name)).join(QLatin1Char('|')).toStdString();
        for (const auto& [key, bonus] : c.skills)
            EXPECT_EQ(skill(QString::fromLatin1(key))->bonusText()->text(), QString::fromLatin1(bonus)) << key;
    }
    // The level in the title follows too: 8 became 9.
    EXPECT_TRUE(page->header()->title()->text().endsWith(QStringLiteral("9")))
        << page->header()->title()->text().toStdString();
}

TEST_F(CharacterSheetScreenTest, EveryDialogsBarrierCoversTheWholeWindowTheFloatingBarIncluded)
{
    start();
    const QString uuid = createSheet(fighter());
    setTheme(ThemeMode::light);
    // The second argument opens the sheet in edit mode, where the floating bar is visible.
    CharacterSheetScreen* page = openSheet(uuid, true);
    ASSERT_NE(page, nullptr);
    EditFloatingBar* bar = page->floatingBar();
    ASSERT_TRUE(bar->isVisible());
    // All points are in window coordinates, because childAt() and the grabbed picture are both
    // asked on the window. They cover the floating bar, the page's corner and the edges of the
    // shell.
    const QPoint barCentre = bar->mapTo(&window(), bar->barRect().center());
    const QPoint points[] = {barCentre, page->mapTo(&window(), QPoint(4, 4)), QPoint(4, 4),
                             QPoint(window().width() - 4, 40), QPoint(4, window().height() - 4)};
    const auto lightnessAt = [this](const QPoint& at) {
        return window().grab().toImage().pixelColor(at).lightness();
    };
    // Measured before any dialog opens, in the light theme, so there is brightness for the barrier
    // to take away.
    const int undimmed = lightnessAt(barCentre);

    // The page's dialog, then a confirmation asked from inside it: one rule for both.
    ASSERT_TRUE(click(QStringLiteral("sheetEditArrange")));
    for (const QString& kind : {QStringLiteral("dialog"), QStringLiteral("confirmation")}) {
        SCOPED_TRACE(kind.toStdString());
        if (kind == QLatin1String("confirmation")) {
            // In the second round the first dialog is still open, and the confirmation comes on
            // top of it. overlay() is therefore asked again in each round.
            ASSERT_TRUE(click(QStringLiteral("arrangeReset")));
        }
        OverlayLayer* layer = overlay();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->geometry(), window().rect());
        // What the window shows at each point is the barrier or the dialog on it, whether
        // the point lies on the page, its floating bar or the shell around it.
        for (const QPoint& at : points) {
            // childAt() gives the innermost visible widget at the point. If the floating bar or
            // the shell lay above the barrier, it would be returned here instead of the layer or
            // something inside it.
            QWidget* shown = window().childAt(at);
            EXPECT_TRUE(shown == layer || layer->isAncestorOf(shown))
                << at.x() << "," << at.y() << " shows "
                << (shown ? shown->metaObject()->className() : "nothing");
        }
        EXPECT_LT(lightnessAt(barCentre), undimmed) << "the floating bar is dimmed with the page";
    }
    // Closes the confirmation only, so the pictures show the page's dialog, and Escape then has
    // just that one to close.
    cancelConfirm();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(QStringLiteral("sheet_edit_dialog_%1").arg(mode == ThemeMode::light ? "light" : "dark"));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(overlay(), nullptr);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(page == focused || page->isAncestorOf(focused)) << focused->metaObject()->className();
}

TEST_F(CharacterSheetScreenTest, EditButtonsFitA360WideWindow)
{
    start();
    const QString uuid = createSheet(fighter());
    resizeWindow(360, 700);
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_NE(page, nullptr);
    page->enterEdit();
    // The edit body is still being put together until opening() ends; the buttons are measured
    // after that.
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
    settle();
    // Takes each button's right edge in page coordinates, which may reach the page's width of at
    // most 360 but not pass it.
    for (QPushButton* button : page->header()->editButtons())
        EXPECT_LE(button->mapTo(page, QPoint(button->width(), 0)).x(), page->width()) << "nothing is cut off";
}

// Takes pictures of the page in its widths, themes and states. Its assertions only make sure that
// each step got there; how the page looks is not checked here.
TEST_F(CharacterSheetScreenTest, Gallery)
{
    start();
    const QString uuid = createSheet(fighter());
    CharacterSheetScreen* page = nullptr;
    for (const int width : {1440, 1100, 600}) {
        resizeWindow(width, 900);
        page = openSheet(uuid);
        ASSERT_NE(page, nullptr);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
            grab(QStringLiteral("sheet_view_%1_%2").arg(width).arg(theme));
            // The widest window also gets the lower parts, the menu and edit mode. The bar goes
            // back to 0 before the menu opens, so the later pictures start from the top.
            if (width == 1440) {
                page->scrollArea()->verticalScrollBar()->setValue(600);
                grab(QStringLiteral("sheet_view_lower_%1").arg(theme));
                page->scrollArea()->verticalScrollBar()->setValue(
                    page->scrollArea()->verticalScrollBar()->maximum());
                grab(QStringLiteral("sheet_view_bottom_%1").arg(theme));
                page->scrollArea()->verticalScrollBar()->setValue(0);
                ASSERT_TRUE(click(QStringLiteral("sheetMenu")));
                grab(QStringLiteral("sheet_menu_%1").arg(theme));
                ASSERT_TRUE(pickMenu(QStringLiteral("Edit sheet")));
                ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
                grab(QStringLiteral("sheet_edit_%1").arg(theme));
                // Back to view mode before the next theme, which begins with a picture of the
                // view. Waiting for opening() keeps a half-built page out of it.
                page->cancelEdit();
                ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
            } else if (width == 600) {
                page->enterEdit();
                ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
                grab(QStringLiteral("sheet_edit_600_%1").arg(theme));
                page->cancelEdit();
                ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
            }
        }
    }
    resizeWindow(360, 700);
    page = openSheet(uuid);
    page->enterEdit();
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
    // The loop ended on the dark theme and nothing has changed it since, so this picture and the
    // one of the missing character are dark.
    grab(QStringLiteral("sheet_edit_360"));
    page->cancelEdit();
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
    openSheet(QStringLiteral("missing"));
    grab(QStringLiteral("sheet_not_found"));
    const QString broken = createSheet(fighter());
    // Without a WHERE this breaks every stored sheet, the one used above included, so it has to
    // come after all pictures that need a readable sheet.
    sqlite3_exec(db().ready(), "UPDATE characters SET sheet_json = '{oops'", nullptr, nullptr, nullptr);
    openSheet(broken);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        grab(mode == ThemeMode::light ? QStringLiteral("sheet_unreadable_light")
                                      : QStringLiteral("sheet_unreadable_dark"));
    }
}

} // namespace
} // namespace rurevuru
