/*
 * Drives the play panel of an opened character sheet by clicks and typing, and checks what it
 * shows at once as well as what reaches storage later. The tests follow one path: start() begins
 * the count of writes, createSheet() stores a JSON document, openSheet() puts it on screen, and
 * widgets are then found by object name. A change is first read from the labels through helpers
 * such as hpShown(); after advance() has passed the 400 ms write delay, writes() and stored() tell
 * whether and how it was saved. Order matters, since a check made after the delay could no longer
 * prove that the label changed first.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "support/ui/screen_fixture.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/play/play_block.h"
#include "features/characters/sheet/play/play_panel.h"
#include "features/characters/sheet/play/spell_chip.h"
#include "features/characters/sheet/view/changelog_card.h"
#include "router/location.h"
#include "state/router_state.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/text_label.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

// Helpers for the panel on screen and one rich sample sheet. Each test starts from cleric() or a
// smaller document and changes just the values it needs.
class PlayPanelTest : public test::SheetScreenFixture
{
protected:
    // Comes first in each test, before the sheet exists, so that no later write escapes the count.
    void start() { startCountingWrites(); }

    // Looks the panel up at every call instead of keeping a pointer, because an edit session
    // removes the panel and a new one takes its place afterwards.
    PlayPanel* panel() { return get<PlayPanel>(QStringLiteral("sheetPlayPanel")); }
    QString hpShown() { return panel()->hitPointsBlock()->valueLabel()->text(); }
    QString hdShown() { return panel()->hitDiceBlock()->valueLabel()->text(); }
    // Reads the button's state at the moment of the call, so the same name can be asked before and
    // after a click.
    bool enabled(const QString& name) { return get<QPushButton>(name)->isEnabled(); }

    // A level 5 cleric with Constitution 14: hit dice 5d8, two of them spent.
    static Json cleric()
    {
        // The values are chosen for their edges: level 1 slots are unused, level 2 slots are used
        // up and level 3 has a maximum of 0. The first resource stores what is left in "current",
        // the other two store what is spent in "used", and the last has no name. The cast spell is
        // written " bless " to differ from "Bless" in case and blanks.
        return Json::parse(R"({
            "overview": {"name": "Ansel", "classes": [{"name": "Cleric", "level": 5}]},
            "abilities": {"str": 10, "dex": 12, "con": 14, "int": 10, "wis": 16, "cha": 10},
            "combat": {"hp": 20, "max_hp": 38, "temp_hp": 0, "hit_dice": "5d8", "hit_dice_used": 2,
                       "death_success": 2, "death_fail": 1},
            "spellcasting": {"ability": "wis", "slots": {"1": {"max": 4, "used": 0}, "2": {"max": 3, "used": 3},
                                                         "3": {"max": 0}},
                             "spells": ["Bless", "Cure Wounds"], "cast_spells": [" bless "]},
            "resources": [{"name": "Channel Divinity", "max": 2, "current": 0, "reset": "short"},
                          {"name": "Luck", "max": 3, "used": 1, "reset": "long"},
                          {"max": 1, "used": 0}]
        })");
    }
};

// One row of the table test: a change to the sample document, an action on the panel, and the
// results expected before and after the write delay.
struct PanelCase
{
    // Goes into SCOPED_TRACE, so a failure inside the shared loop tells which row it belongs to.
    const char* name;
    // May be left empty when the sample fits as it is; the loop tests it first, since calling an
    // empty std::function throws.
    std::function<void(Json&)> prepare;
    std::function<void()> act;
    // Compared straight after the action, before time moves on.
    QString hpShown;
    // Receives the sheet read back from storage after the delay, not the one held by the screen.
    std::function<void(const SheetData&)> check;
    // Writes caused by this row alone. It counts accepted actions rather than changed values: +1
    // at 38 / 38 expects 1 although nothing rises, while Dmg with a blank amount expects 0.
    int writes;
};

TEST_F(PlayPanelTest, EachControlShowsItsChangeAtOnceAndIsWrittenAfter400Ms)
{
    start();
    // Builds a prepare step that overwrites single keys of "combat" and leaves the rest of the
    // sample alone. The inner lambda holds its own copy of the pairs, because it runs in the loop
    // long after this call has returned.
    const auto combat = [](std::vector<std::pair<const char*, int>> values) {
        return [values](Json& doc) {
            for (const auto& [key, value] : values)
                doc["combat"][key] = value;
        };
    };
    // Builds an action of a single click. The assertion sits in a lambda without a result, as
    // ASSERT macros return from the function they stand in and need it to be void.
    const auto tap = [this](const char* name) {
        return [this, name] { ASSERT_TRUE(click(QString::fromLatin1(name))); };
    };
    // Builds an action that fills a field and then presses the button that reads it. The captured
    // pointers refer to string literals, so they stay valid until the row runs.
    const auto typed = [this](const char* field, const char* text, const char* button) {
        return [=, this] {
            ASSERT_TRUE(type(QString::fromLatin1(field), QString::fromLatin1(text)));
            ASSERT_TRUE(click(QString::fromLatin1(button)));
        };
    };
    // The rows run in order on one fixture, each with a new sheet of its own, so no row depends on
    // the hit points left by another.
    const std::vector<PanelCase> cases{
        {"Dmg 7 through 5 temporary HP", combat({{"temp_hp", 5}}), typed("playAmount", "7", "playDamage"),
         "18 / 38",
         [](const SheetData& s) {
             // Temporary hit points go first: 7 damage takes all 5, and the remaining 2 lower 20
             // to 18.
             EXPECT_EQ(s.tempHp(), 0);
             EXPECT_EQ(s.hp(), 18);
             EXPECT_EQ(sheet::at(sheet::at(s.sections, "combat"), "death_success"), 0)
                 << "damage past the temporary HP clears death saves";
         },
         1},
        {"Dmg absorbed whole by temporary HP", combat({{"temp_hp", 5}}),
         typed("playAmount", "3", "playDamage"), "20 / 38 (+2 temp)",
         [](const SheetData& s) {
             // The 3 damage leaves 2 of the 5 temporary hit points and never reaches the real
             // ones, so the 2 death save successes of the sample stay.
             EXPECT_EQ(sheet::at(sheet::at(s.sections, "combat"), "death_success"), 2);
         },
         1},
        {"Dmg beyond the hit points",
         {},
         typed("playAmount", "99", "playDamage"),
         "0 / 38",
         [](const SheetData& s) { EXPECT_EQ(s.hp(), 0); },
         1},
        {"Dmg and Heal without a positive amount",
         {},
         [this] {
             // The field is still blank here, and the next step enters 0; both must be ignored, so
             // neither button may start a write.
             ASSERT_TRUE(click(QStringLiteral("playDamage")));
             ASSERT_TRUE(type(QStringLiteral("playAmount"), QStringLiteral("0")));
             ASSERT_TRUE(click(QStringLiteral("playHeal")));
         },
         "20 / 38",
         [](const SheetData& s) { EXPECT_EQ(s.hp(), 20); },
         0},
        {"Heal keeps the amount for the next tap",
         {},
         [this] {
             ASSERT_TRUE(type(QStringLiteral("playAmount"), QStringLiteral("4")));
             ASSERT_TRUE(click(QStringLiteral("playHeal")));
             // No time passes between the two taps, so 20 + 4 + 4 = 28 is saved by one write.
             ASSERT_TRUE(click(QStringLiteral("playHeal")));
             EXPECT_EQ(panel()->amountField()->text(), QStringLiteral("4"));
         },
         "28 / 38",
         [](const SheetData& s) { EXPECT_EQ(s.hp(), 28); },
         1},
        {"+1 at full hit points", combat({{"hp", 38}}), tap("playHpPlus"), "38 / 38",
         [](const SheetData& s) { EXPECT_EQ(s.hp(), 38); }, 1},
        {"-1 lowers temporary HP first", combat({{"temp_hp", 2}}), tap("playHpMinus"), "20 / 38 (+1 temp)",
         [](const SheetData& s) { EXPECT_EQ(s.tempHp(), 1); }, 1},
        {"-1 at 0 hit points still counts", combat({{"hp", 0}}), tap("playHpMinus"), "0 / 38",
         [](const SheetData& s) { EXPECT_EQ(s.hp(), 0); }, 1},
        {"Spend die blank: average of d8 + 1 + CON",
         {},
         [this] {
             // With the field blank the average is used: 8 / 2 + 1 = 5 for a d8, plus 2 for
             // Constitution 14, makes 7 and takes 20 to 27. From 36 the same 7 would give 43,
             // which the next row expects to stop at 38.
             ASSERT_TRUE(click(QStringLiteral("playSpendDie")));
             // The line shows the dice left, not those spent: 5 - 3 = 2.
             EXPECT_EQ(hdShown(), QStringLiteral("2 / 5  5d8"));
         },
         "27 / 38",
         [](const SheetData& s) { EXPECT_EQ(s.hitDiceUsed(), 3); },
         1},
        {"Spend die never heals above the maximum", combat({{"hp", 36}}), tap("playSpendDie"), "38 / 38",
         [](const SheetData& s) { EXPECT_EQ(s.hp(), 38); }, 1},
        {"Spend die with 3 empties the field",
         {},
         [this] {
             // A typed number is the whole amount healed, with no Constitution added: 20 + 3 = 23.
             // The field empties so the next die does not reuse the roll.
             ASSERT_TRUE(type(QStringLiteral("playHitDieHp"), QStringLiteral("3")));
             ASSERT_TRUE(click(QStringLiteral("playSpendDie")));
             EXPECT_TRUE(panel()->hitDieField()->text().isEmpty());
         },
         "23 / 38",
         [](const SheetData& s) { EXPECT_EQ(s.hp(), 23); },
         1},
        {"Cast uses a slot, +1 gives it back",
         {},
         [this] {
             // The buttons are bounded by the count of used slots: level 1 has 0 used, so nothing
             // can be given back, and level 2 has 3 of 3 used, so nothing can be cast.
             EXPECT_FALSE(enabled(QStringLiteral("playRestore_1")));
             EXPECT_FALSE(enabled(QStringLiteral("playCast_2")));
             EXPECT_TRUE(enabled(QStringLiteral("playRestore_2")));
             EXPECT_EQ(find(QStringLiteral("playSlot_3")), nullptr) << "a level without slots has no row";
             ASSERT_TRUE(click(QStringLiteral("playCast_1")));
             ASSERT_TRUE(click(QStringLiteral("playCast_1")));
             ASSERT_TRUE(click(QStringLiteral("playRestore_2")));
             // One step away from the limits the blocked buttons open again: level 1 now has 2
             // used and level 2 has 3 - 1 = 2.
             EXPECT_TRUE(enabled(QStringLiteral("playRestore_1")));
             EXPECT_TRUE(enabled(QStringLiteral("playCast_2")));
         },
         "20 / 38",
         [](const SheetData& s) {
             EXPECT_EQ(s.activeSpellSlots().at(1).used, 2);
             EXPECT_EQ(s.activeSpellSlots().at(2).used, 2);
         },
         1},
        {"Resources stay within 0 and the maximum",
         {},
         [this] {
             // The first resource is already at 0 left and must stay there. For the second, plus
             // lowers "used" from 1 to 0 and the other tap finds it full. Minus on the third
             // raises "used" from 0 to 1.
             ASSERT_TRUE(click(QStringLiteral("playResourceMinus_0")));
             ASSERT_TRUE(click(QStringLiteral("playResourcePlus_1")));
             ASSERT_TRUE(click(QStringLiteral("playResourcePlus_1")));
             ASSERT_TRUE(click(QStringLiteral("playResourceMinus_2")));
         },
         "20 / 38",
         [](const SheetData& s) {
             // The trackers keep their positions in the list, and the button names end in the same
             // index, so even the nameless one can be reached.
             const JsonList trackers = s.resourceTrackers();
             EXPECT_EQ(trackers[0]["current"], 0);
             EXPECT_EQ(trackers[1]["used"], 0);
             EXPECT_EQ(trackers[2]["used"], 1);
         },
         1},
        {"Long rest once confirmed", combat({{"temp_hp", 3}}),
         [this] {
             // The click just opens the question; the rest itself happens on confirm(). It fills
             // hit points to 38 and drops the 3 temporary ones, which is why the label has no temp
             // part.
             ASSERT_TRUE(click(QStringLiteral("playLongRest")));
             ASSERT_TRUE(confirm());
         },
         "38 / 38",
         [](const SheetData& s) {
             EXPECT_TRUE(s.castSpellsToday().isEmpty());
             // Full is 2 where "current" is stored and 0 where "used" is stored, so the rest has
             // to respect the form of each tracker.
             EXPECT_EQ(s.resourceTrackers()[0]["current"], 2);
             EXPECT_EQ(s.resourceTrackers()[1]["used"], 0);
         },
         1},
        {"Rests not confirmed write nothing",
         {},
         [this] {
             // Both rests ask first, and a cancelled question must leave the sheet alone and start
             // no write.
             ASSERT_TRUE(click(QStringLiteral("playLongRest")));
             ASSERT_TRUE(cancelConfirm());
             ASSERT_TRUE(click(QStringLiteral("playShortRest")));
             ASSERT_TRUE(cancelConfirm());
         },
         "20 / 38",
         [](const SheetData& s) { EXPECT_EQ(s.resourceTrackers()[0]["current"], 0); },
         0},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = cleric();
        if (c.prepare)
            c.prepare(doc);
        const QString uuid = createSheet(doc);
        ASSERT_NE(openSheet(uuid), nullptr);
        // The count runs on over the rows, so each row is measured against its own starting point.
        const int before = writes();
        c.act();
        // A failed ASSERT inside act leaves just that lambda. Without this test the loop would go
        // on to check a panel on which the action never happened.
        if (HasFatalFailure())
            return;
        EXPECT_EQ(hpShown(), c.hpShown) << "shown at once";
        // Nothing may be saved yet, which shows that the label did not wait for the write.
        EXPECT_EQ(writes(), before);
        advance(400ms);
        EXPECT_EQ(writes() - before, c.writes);
        c.check(stored(uuid));
    }
}

TEST_F(PlayPanelTest, ValueLinesChipsAndResourceLines)
{
    start();
    Json doc = cleric();
    doc["combat"]["temp_hp"] = 4;
    openSheet(createSheet(doc));
    EXPECT_EQ(hpShown(), QStringLiteral("20 / 38 (+4 temp)"));
    // Two of the five dice are spent, so three are left.
    EXPECT_EQ(hdShown(), QStringLiteral("3 / 5  5d8"));
    // Level 1 has 4 slots and none used, so all 4 are left.
    EXPECT_EQ(get<TextLabel>(QStringLiteral("playSlotLeft"))->text(), QStringLiteral("4 / 4"));

    QList<SpellChip*> chips = panel()->findChildren<SpellChip*>();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_TRUE(chips[0]->isCast()) << "\" bless \" marks \"Bless\"";
    EXPECT_EQ(chips[0]->text(), QStringLiteral("Bless \u2713"));
    EXPECT_FALSE(chips[1]->isCast());
    // Clicks the widget itself rather than a name. The pointers taken above are used again after
    // each click, which works because the chips are kept.
    ASSERT_TRUE(test::click(chips[1]));
    EXPECT_TRUE(chips[1]->isCast());
    ASSERT_TRUE(test::click(chips[1]));
    EXPECT_FALSE(chips[1]->isCast()) << "twice: marked and unmarked";
    EXPECT_EQ(panel()->findChildren<SpellChip*>(), chips) << "refreshed in place";

    // Covers both forms and poor data: 3 - 1 used gives 2, the text "4" counts as the number 4,
    // and an empty or absent value counts as 0. A current value of 5 is not cut to a missing
    // maximum, and an absent or unknown reset reads "Manual".
    const std::vector<std::pair<const char*, QString>> lines{
        {R"({"max": 2, "current": 0, "reset": "short"})", QStringLiteral("0 / 2 \u00B7 Short rest")},
        {R"({"max": 3, "used": 1, "reset": "long"})", QStringLiteral("2 / 3 \u00B7 Long rest")},
        {R"({"max": "4", "current": ""})", QStringLiteral("0 / 4 \u00B7 Manual")},
        {R"({"current": 5})", QStringLiteral("5 / 0 \u00B7 Manual")},
        {R"({"reset": "daily"})", QStringLiteral("0 / 0 \u00B7 Manual")},
    };
    for (const auto& [tracker, line] : lines)
        EXPECT_EQ(PlayPanel::resourceLine(Json::parse(tracker)), line) << tracker;
}

TEST_F(PlayPanelTest, BlocksWithoutRowsAreLeftOut)
{
    start();
    openSheet(createSheet(Json::parse(R"({"combat": {"hp": 5, "max_hp": 8}})")));
    // The hit points block needs no list, so it stays even on this bare sheet.
    EXPECT_TRUE(get(QStringLiteral("playAmount"))->isVisible());
    for (const char* title : {"Spell slots", "Spells cast today", "Resources"}) {
        // A block is recognised by its first label, the title. It may exist hidden or not exist at
        // all; both count as left out.
        for (PlayBlock* block : panel()->findChildren<PlayBlock*>()) {
            const auto captions = block->findChildren<TextLabel*>();
            if (!captions.isEmpty() && captions.first()->text() == QString::fromLatin1(title)) {
                EXPECT_FALSE(block->isVisible()) << title;
            }
        }
    }
}

TEST_F(PlayPanelTest, TenQuickTapsGiveOneWrite)
{
    start();
    const QString uuid = createSheet(cleric());
    openSheet(uuid);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(click(QStringLiteral("playHpPlus")));
        // Each tap comes 100 ms after the last and restarts the 400 ms delay; a delay counted from
        // the first tap would have written during the loop.
        advance(100ms);
    }
    // 1000 ms have passed since the first tap but just 100 ms since the last.
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(hpShown(), QStringLiteral("30 / 38"));
    // Completes 100 + 300 = 400 ms after the last tap, so all ten steps, 20 to 30, go into one
    // write.
    advance(300ms);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(stored(uuid).hp(), 30);
}

TEST_F(PlayPanelTest, TheTopBlocksStandSideBySideFrom640)
{
    start();
    resizeWindow(1200, 900);
    openSheet(createSheet(cleric()));
    PlayPanel* p = panel();
    // The width the blocks can use is that of the card less 32, and the threshold applies to it,
    // not to the window.
    const auto available = [p] { return p->cardRect().width() - 32; };
    // What the window needs beyond the usable width, measured once at 1200. Adding it to 639 or
    // 640 then gives exactly the width under test.
    const int extra = window().width() - available();
    for (const auto& [width, side] :
         std::vector<std::pair<int, bool>>{{639, false}, {640, true}, {900, true}}) {
        resizeWindow(width + extra, 900);
        settle();
        // Stops here if the window did not take the wanted width, as the checks below would then
        // speak of another one.
        ASSERT_EQ(available(), width);
        EXPECT_EQ(p->topBlocksSideBySide(), side) << width;
        // Both corners are mapped into the panel's coordinates to be comparable: equal y means one
        // row, different y means stacked.
        const QPoint hp = p->hitPointsBlock()->mapTo(p, QPoint());
        const QPoint hd = p->hitDiceBlock()->mapTo(p, QPoint());
        EXPECT_EQ(hd.y() == hp.y(), side) << width;
    }
}

TEST_F(PlayPanelTest, AnEditSessionStartsANewOpenEmptyPanel)
{
    start();
    CharacterSheetScreen* page = openSheet(createSheet(cleric()));
    // The amount is typed but not applied, so it is state of the panel alone and must be gone from
    // the next one.
    ASSERT_TRUE(type(QStringLiteral("playAmount"), QStringLiteral("5")));
    ASSERT_TRUE(click(QStringLiteral("playToggle")));
    EXPECT_FALSE(panel()->isExpanded());
    EXPECT_FALSE(get(QStringLiteral("playAmount"))->isVisible());
    EXPECT_TRUE(get(QStringLiteral("playLongRest"))->isVisible()) << "the header row stays";
    page->enterEdit();
    EXPECT_EQ(find(QStringLiteral("sheetPlayPanel")), nullptr);
    page->cancelEdit();
    // Leaving edit mode opens the sheet again, and the new panel can be looked up once that has
    // ended.
    ASSERT_TRUE(waitUntil([page] { return !page->opening(); }));
    EXPECT_TRUE(panel()->isExpanded());
    EXPECT_TRUE(panel()->amountField()->text().isEmpty());
}

TEST_F(PlayPanelTest, ARestConfirmedAfterThePanelWentChangesNothing)
{
    start();
    const QString uuid = createSheet(cleric());
    CharacterSheetScreen* page = openSheet(uuid);
    ASSERT_TRUE(click(QStringLiteral("playLongRest")));
    ASSERT_NE(overlay(), nullptr);
    // Removes the panel while its question is still open.
    page->enterEdit();
    settle();
    EXPECT_EQ(overlay(), nullptr) << "the question goes with the panel";
    page->cancelEdit();
    // Well beyond the 400 ms delay, so a write started by mistake would have arrived.
    advance(1s);
    EXPECT_EQ(stored(uuid).hp(), 20);
    // The sheet on screen is checked as well as the stored one; a rest would have raised either to
    // 38.
    EXPECT_EQ(page->sheet().hp(), 20);
}

TEST_F(PlayPanelTest, ActionsLeadToTheActionGuildOfThisCharacter)
{
    start();
    const QString uuid = createSheet(cleric());
    openSheet(uuid);
    ASSERT_TRUE(click(QStringLiteral("playActions")));
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/action-guild"));
    EXPECT_EQ(state().read(routerProvider).location().queryValue(QStringLiteral("id")), uuid);

    // An id of blanks counts as none, so the path carries no query.
    EXPECT_EQ(PlayPanel::actionGuildLocation(QStringLiteral("  ")),
              QStringLiteral("/characters/action-guild"));
    // The id is trimmed at its ends, while its inner blank, "&", "=" and "/" must be encoded;
    // parsing the result has to give them back unchanged.
    const QString odd = PlayPanel::actionGuildLocation(QStringLiteral(" a b&c=d/e "));
    EXPECT_TRUE(odd.startsWith(QStringLiteral("/characters/action-guild?id="))) << odd.toStdString();
    EXPECT_EQ(Location::parse(odd).queryValue(QStringLiteral("id")), QStringLiteral("a b&c=d/e"));
}

TEST_F(PlayPanelTest, Gallery)
{
    start();
    Json doc = cleric();
    doc["combat"]["temp_hp"] = 3;
    const QString uuid = createSheet(doc);
    // One width on each side of the side-by-side layout's threshold, with the sheet opened anew
    // for each.
    for (const int width : {800, 600}) {
        resizeWindow(width, 1000);
        openSheet(uuid);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
            panel()->setExpanded(true);
            grab(QStringLiteral("play_panel_%1_%2").arg(width).arg(theme));
            if (width == 800) {
                panel()->setExpanded(false);
                grab(QStringLiteral("play_panel_closed_%1").arg(theme));
                // The panel was closed for the picture before, so it is opened again for the one
                // with the question.
                panel()->setExpanded(true);
                ASSERT_TRUE(click(QStringLiteral("playLongRest")));
                grab(QStringLiteral("play_panel_rest_%1").arg(theme));
                // Closes the question so that it does not cover the pictures of the next theme.
                cancelConfirm();
            }
        }
    }
    resizeWindow(800, 1000);
    CharacterSheetScreen* page = openSheet(uuid);
    get<ChangelogCard>(QStringLiteral("sheetChangelog"))->setExpanded(true);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        for (const QString& section :
             {QStringLiteral("spellcasting"), QStringLiteral("resources"), QStringLiteral("changelog")}) {
            page->jumpTo(section);
            // Lets time pass after the jump so the picture shows the section in place.
            advance(400ms);
            grab(QStringLiteral("sheet_card_%1_%2").arg(section, theme));
        }
    }
}

} // namespace
} // namespace rurevuru
