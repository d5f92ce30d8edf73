/*
 * Checks the sheet cards for notes, personality, features, appearance, story and extras at three
 * depths. The text helpers of NotesCard are called with plain strings; the description cards are
 * built from parsed JSON, compared with the texts they display, then edited and refreshed; and the
 * notes dialog is driven through a whole sheet screen with clicks and keys. In that last part a
 * submitted note reaches the card first and the stored sheet after a delay, so the clock must be
 * advanced before the store is read.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "support/ui/screen_fixture.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/labeled_text.h"
#include "features/characters/sheet/mini_stat.h"
#include "features/characters/sheet/sheet_columns_layout.h"
#include "features/characters/sheet/sheet_text_section.h"
#include "features/characters/sheet/view/appearance_card.h"
#include "features/characters/sheet/view/features_equipment_row.h"
#include "features/characters/sheet/view/notes_card.h"
#include "features/characters/sheet/view/personality_card.h"
#include "features/characters/sheet/view/sheet_view_body.h"
#include "features/characters/sheet/view/text_pair_row.h"
#include "theme/text_label.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

QStringList valuesOf(const QList<MiniStat*>& stats)
{
    QStringList values;
    for (const MiniStat* stat : stats)
        values << stat->valueText()->text();
    return values;
}

TEST(NotesCard, LinesAreTheTrimmedTextsNonBlankLinesAsStored)
{
    // The text is trimmed as a whole and blank lines drop out, so an inner line keeps its indent
    // while the first loses it: "  ask about the map" stays as it is, "\n\n  first" becomes
    // "first". A line holding just a space counts as blank, and no carriage return stays behind.
    const std::vector<std::pair<QString, QStringList>> cases{
        {QString(), {}},
        {QStringLiteral(" \n\t\n"), {}},
        {QStringLiteral("Pay the ferryman\n\n  ask about the map"),
         {QStringLiteral("Pay the ferryman"), QStringLiteral("  ask about the map")}},
        {QStringLiteral("\n\n  first\r\n \r\nsecond  \n\n"),
         {QStringLiteral("first"), QStringLiteral("second")}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(NotesCard::noteLines(text), lines) << text.toStdString();

    // The old text loses its outer white space before one newline and the note are added, so
    // "Old\n\n\n" and "New" give "Old\nNew". Blank old text adds no newline, and an inner indent
    // such as that of "older" survives.
    const std::vector<std::tuple<QString, QString, QString>> appended{
        {QString(), QStringLiteral("New"), QStringLiteral("New")},
        {QStringLiteral(" \n "), QStringLiteral("New"), QStringLiteral("New")},
        {QStringLiteral("Old\n\n\n"), QStringLiteral("New"), QStringLiteral("Old\nNew")},
        {QStringLiteral("  Old\n  older"), QStringLiteral("New"), QStringLiteral("Old\n  older\nNew")},
    };
    for (const auto& [old, note, result] : appended)
        EXPECT_EQ(NotesCard::withNote(old, note), result) << old.toStdString();
}

// Expected texts for one JSON document. The lists are compared by position: among the coins, cp
// comes first, sp second, gp fourth and pp last.
struct DescriptionCase
{
    const char* name;
    const char* document;
    QStringList personality; // traits, ideal, bond, flaw, accent
    QStringList languages;
    QStringList coins;
    QStringList appearance;
    QStringList story; // allies, backstory
    QStringList extra; // additional features, treasure
};

TEST(DescriptionCards, ShowTheStoredTextsOrTheirPlaceholders)
{
    const QString d = QStringLiteral("\u2014");
    const QStringList fiveDashes{d, d, d, d, d};
    // In "filled", the number 3 becomes the text "3", sp "4" counts as 4, pp null as 0, and the
    // blank flaws and eyes turn into the dash. In "broken sections" an array, a string and a
    // number stand where objects belong and must read like missing sections, while the languages
    // array loses its blank entry and turns 7 into a pill.
    const std::vector<DescriptionCase> cases{
        {"empty sheet",
         "{}",
         fiveDashes,
         {},
         {"0", "0", "0", "0", "0"},
         {d, d, d, d, d, d, d, d},
         {d, d},
         {d, d}},
        {"filled",
         R"({"personality": {"traits": " Curious\nloud ", "ideals": "Freedom", "bonds": 3, "flaws": "  ",
                             "accent": "Northern"},
             "languages": "Common, Elvish; Dwarvish",
             "features_equipment": {"features": "Darkvision", "equipment": "Rope\nLantern", "gp": 12,
                                    "sp": "4", "pp": null},
             "appearance": {"gender": "Female", "age": 112, "eyes": "   ", "hair": " silver "},
             "story": {"text": " Raised by owls "}, "allies": "The Guild",
             "extra": {"text": "Lucky"}, "treasure": "A pearl"})",
         {"Curious\nloud", "Freedom", "3", d, "Northern"},
         {"Common", "Elvish", "Dwarvish"},
         {"0", "4", "0", "12", "0"},
         {"Female", d, "112", d, d, d, d, "silver"},
         {"The Guild", "Raised by owls"},
         {"Lucky", "A pearl"}},
        {"broken sections",
         R"({"personality": [1], "features_equipment": "x", "appearance": 5, "languages": ["Sylvan", " ", 7]})",
         fiveDashes,
         {"Sylvan", "7"},
         {"0", "0", "0", "0", "0"},
         {d, d, d, d, d, d, d, d},
         {d, d},
         {d, d}},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetData sheet(Json::parse(c.document));
        PersonalityCard personality(sheet);
        QStringList texts;
        for (const LabeledText* text : personality.texts())
            texts << text->valueText()->text();
        EXPECT_EQ(texts, c.personality);
        EXPECT_EQ(personality.languagePills(), c.languages);
        // isHidden() reports what was set on the label itself; isVisible() would be false with or
        // without languages, because the card isn't shown here.
        EXPECT_EQ(personality.noLanguages()->isHidden(), !c.languages.isEmpty()) << "the dash stands alone";

        FeaturesEquipmentRow features(sheet);
        EXPECT_EQ(valuesOf(features.coins()), c.coins);
        AppearanceCard appearance(sheet);
        EXPECT_EQ(valuesOf(appearance.stats()), c.appearance);
        StoryRow story(sheet);
        EXPECT_EQ(QStringList({story.left()->textLabel()->text(), story.right()->textLabel()->text()}),
                  c.story);
        ExtraRow extra(sheet);
        EXPECT_EQ(QStringList({extra.left()->textLabel()->text(), extra.right()->textLabel()->text()}),
                  c.extra);
    }
}

TEST(DescriptionCards, RefreshInPlaceAndKeepTheirColumns)
{
    SheetData sheet(Json::parse(R"({"languages": "Common, Elvish", "features_equipment": {"cp": 3}})"));
    PersonalityCard personality(sheet);
    FeaturesEquipmentRow features(sheet);
    // Taken before the refresh to compare widget pointers afterwards. A widget may go, since two
    // languages become one, but none may be added.
    const QList<QWidget*> before = personality.findChildren<QWidget*>();
    // refresh() takes no sheet, so the cards have to read the one they were built on; a card
    // working from a copy would still show the old values.
    sheet.unknownKeys["languages"] = "Giant";
    sheet.features()["cp"] = 5;
    sheet.personality()["accent"] = "Lilting";
    personality.refresh();
    features.refresh();
    EXPECT_EQ(personality.languagePills(), QStringList{QStringLiteral("Giant")});
    EXPECT_EQ(personality.texts().at(4)->valueText()->text(), QStringLiteral("Lilting"));
    EXPECT_EQ(features.coins().at(0)->valueText()->text(), QStringLiteral("5"));
    for (QWidget* widget : personality.findChildren<QWidget*>())
        EXPECT_TRUE(before.contains(widget)) << "nothing is made anew";

    // Two columns from 560 of body width: Traits, Bond, Accent left, Ideal and Flaw right.
    personality.resize(640, personality.heightForWidth(640));
    // Positions are read after the widget is shown and its pending layout events have run; before
    // that the children may not have their final geometry.
    personality.show();
    QApplication::processEvents();
    const QList<LabeledText*>& texts = personality.texts();
    for (int left : {0, 2, 4})
        EXPECT_EQ(texts.at(left)->x(), texts.at(0)->x());
    for (int right : {1, 3})
        EXPECT_GT(texts.at(right)->x(), texts.at(0)->x() + 200);
    EXPECT_LT(texts.at(2)->y(), texts.at(4)->y());

    // The pairs stand side by side from 720 wide and are stacked below.
    features.show();
    for (const int width : {720, 719}) {
        features.resize(width, features.heightForWidth(width));
        QApplication::processEvents();
        // Both comparisons must agree with width == 720, so at 719 they are expected to be false:
        // equipment then has another y than features and doesn't start further right.
        EXPECT_EQ(features.equipment()->y() == features.features()->y(), width == 720) << width;
        EXPECT_EQ(features.equipment()->x() > features.features()->x(), width == 720) << width;
    }
}

// Drives the notes card through a real sheet screen. openWith() has to run first, because
// storedNotes() looks the sheet up by the id saved there.
class NotesOnTheSheetTest : public test::SheetScreenFixture
{
protected:
    CharacterSheetScreen* openWith(const Json& document)
    {
        // Counting starts before the sheet exists, and the tests still expect writes() to be 0
        // until a note is saved, so creating and opening a sheet mustn't count as writes.
        startCountingWrites();
        m_uuid = createSheet(document);
        return openSheet(m_uuid);
    }

    QString storedNotes() const { return storedSheetText(stored(m_uuid), "notes", "text"); }

    NotesCard* card() { return get<NotesCard>(QStringLiteral("sheetNotes")); }

    void openDialog()
    {
        ASSERT_TRUE(click(QStringLiteral("sheetNotesAdd")));
        ASSERT_NE(find(QStringLiteral("addNoteDialog")), nullptr);
    }

    // Types at the cursor without clearing the field, so calls add up: three spaces followed by
    // "Kept?" leave "   Kept?" in it.
    void typeNote(const QString& text)
    {
        auto* field = get<AppTextField>(QStringLiteral("noteField"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), field->plainTextEdit()) << "the field is focused";
        QTest::keyClicks(field->plainTextEdit(), text);
        settle();
    }

    QString m_uuid;
};

TEST_F(NotesOnTheSheetTest, AConfirmedNoteShowsAtOnceAndIsStoredOnce)
{
    CharacterSheetScreen* page = openWith(Json::parse(R"({"notes": {"text": "Old one\n\n\n"}})"));
    ASSERT_NE(page, nullptr);
    NotesCard* notes = card();
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->shownLines(), QStringList{QStringLiteral("Old one")});
    openDialog();
    typeNote(QStringLiteral("  Check the chest  "));
    ASSERT_TRUE(click(QStringLiteral("noteSubmit")));
    EXPECT_EQ(find(QStringLiteral("addNoteDialog")), nullptr);
    EXPECT_EQ(card(), notes) << "refreshed in place";
    EXPECT_EQ(notes->shownLines(),
              QStringList({QStringLiteral("Old one"), QStringLiteral("Check the chest")}));
    // The card is already up to date while the store isn't: the write waits, and once 400 ms have
    // passed exactly one has been made.
    EXPECT_EQ(writes(), 0);
    advance(400ms);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(storedNotes(), QStringLiteral("Old one\nCheck the chest"));
    // isAncestorOf() is false for the page itself, hence the second comparison; with no focused
    // widget both halves are false and the check fails.
    EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == page)
        << "the keyboard stays on the page";
}

TEST_F(NotesOnTheSheetTest, BlankCancelledClosedOrDismissedNotesChangeNothing)
{
    CharacterSheetScreen* page = openWith(Json::object());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(card()->shownLines().isEmpty());
    // The first way submits blank text, which closes the dialog just as a valid note does; the
    // other three throw real text away.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"spaces only", [this] { ASSERT_TRUE(click(QStringLiteral("noteSubmit"))); }},
        {"Cancel", [this] { ASSERT_TRUE(click(QStringLiteral("noteCancel"))); }},
        {"close button",
         [this] {
             ASSERT_TRUE(test::click(get<AppDialog>(QStringLiteral("addNoteDialog"))->closeButton()));
         }},
        {"outside",
         [this] {
             // The corner of the overlay lies outside the dialog. This click goes through QTest
             // directly, so settle() is called by hand.
             QTest::mouseClick(overlay(), Qt::LeftButton, {}, QPoint(3, 3));
             settle();
         }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        openDialog();
        typeNote(QStringLiteral("   "));
        // string_view compares the characters; name is a plain pointer, and comparing it with the
        // literal would compare addresses.
        if (std::string_view(name) != "spaces only")
            typeNote(QStringLiteral("Kept?"));
        close();
        EXPECT_EQ(find(QStringLiteral("addNoteDialog")), nullptr);
    }
    // The other tests find a write 400 ms after a change, so after a full second a delayed one
    // would have been counted too.
    advance(1s);
    EXPECT_EQ(writes(), 0);
    EXPECT_TRUE(card()->shownLines().isEmpty());

    // The first note of empty notes stands alone.
    openDialog();
    typeNote(QStringLiteral("First"));
    ASSERT_TRUE(click(QStringLiteral("noteSubmit")));
    advance(400ms);
    EXPECT_EQ(storedNotes(), QStringLiteral("First"));
}

TEST_F(NotesOnTheSheetTest, Gallery)
{
    Json doc = Json::parse(R"({
        "overview": {"name": "Mira", "classes": [{"name": "Bard", "level": 3}]},
        "notes": {"text": "Pay the ferryman before dawn\n\n  Ask Oren about the second map, the one with the torn corner and the blue ink that nobody could read"},
        "personality": {"traits": "Hums when nervous.\nCollects bells.", "ideals": "Freedom", "bonds": "The river guild",
                        "flaws": "Cannot keep a secret", "accent": "Soft northern"},
        "languages": "Common, Elvish; Halfling",
        "features_equipment": {"features": "Bardic inspiration (d6)\nJack of all trades",
                               "equipment": "Lute, rope (50 ft), lantern", "gp": 42, "sp": 7},
        "appearance": {"gender": "Female", "pronouns": "she/her", "age": 27, "height": "5'6\"",
                       "eyes": "Grey", "hair": "Auburn"},
        "story": {"text": "Grew up on a river barge."}, "allies": "The river guild",
        "extra": {"text": "Lucky charm"}, "treasure": "A pearl the size of a thumb"
    })");
    openWith(doc);
    for (const int width : {1440, 640}) {
        resizeWindow(width, 900);
        auto* page = openSheet(m_uuid);
        ASSERT_NE(page, nullptr);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
            for (const QString& section : {QStringLiteral("notes"), QStringLiteral("personality"),
                                           QStringLiteral("features_equipment"), QStringLiteral("appearance"),
                                           QStringLiteral("story")}) {
                QWidget* slot = page->viewBody()->sectionSlot(section);
                ASSERT_NE(slot, nullptr);
                QScrollBar* scroll = page->scrollArea()->verticalScrollBar();
                // The slot's y is relative to the viewport, so adding the current scroll value
                // gives its place in the content. With the bar at 100 and the slot at 300 the new
                // value is 392, which leaves the slot 8 below the top edge. The bar limits the
                // value to its range, so a section near the end may stay lower.
                scroll->setValue(scroll->value() + slot->mapTo(page->scrollArea()->viewport(), QPoint()).y() -
                                 8);
                settle();
                grab(QStringLiteral("sheet_card_%1_%2_%3").arg(section).arg(width).arg(theme));
            }
            if (width == 1440) {
                openDialog();
                typeNote(QStringLiteral("Check the trapped chest"));
                grab(QStringLiteral("sheet_dialog_add_note_%1").arg(theme));
                // The dialog has to be gone before the cards are grabbed in the next theme.
                ASSERT_TRUE(click(QStringLiteral("noteCancel")));
            }
        }
    }
}

} // namespace
} // namespace rurevuru
