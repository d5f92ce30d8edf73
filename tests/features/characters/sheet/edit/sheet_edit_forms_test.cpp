/*
 * Tests the edit forms without the screen around them: a fixture puts a SheetEditBody over an
 * in-memory SheetData, types and clicks in it, and compares the JSON the forms write and the rows
 * they show. The body gets the sheet and two callbacks, which the fixture just counts. Edits reach
 * the sheet as they are typed, but rows are added and removed in a later refresh, so settle() has
 * to run before rows are counted or looked up again. Dialogs are found through the window, rows
 * through the body.
 */
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/edit/coin_grid_layout.h"
#include "features/characters/sheet/edit/edit_chip.h"
#include "features/characters/sheet/edit/edit_list_parts.h"
#include "features/characters/sheet/edit/features_equipment_edit.h"
#include "features/characters/sheet/edit/notes_edit.h"
#include "features/characters/sheet/edit/personality_edit.h"
#include "features/characters/sheet/edit/sheet_edit_body.h"
#include "features/characters/sheet/edit/weapons_edit.h"
#include "theme/text_label.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Section ids in the order handed to the body. Sheets made without some of these sections still
// get their forms, which the tests with an empty document rely on.
const QStringList kFormOrder = {QStringLiteral("weapons"),     QStringLiteral("notes"),
                            QStringLiteral("personality"), QStringLiteral("features_equipment"),
                            QStringLiteral("appearance"),  QStringLiteral("story"),
                            QStringLiteral("extra")};

// Holds the window, the sheet and the counters for one body. The body's callbacks capture this
// object, so it has to stay where it was built while the body is alive.
struct FormsFixture
{
    explicit FormsFixture(const Json& document = Json::object()) : sheet(document)
    {
        window.resize(1100, 900);
        // The sheet is passed as the fixture's own member, which is why tests can read f.sheet
        // directly after typing.
        body = new SheetEditBody(
            sheet, kFormOrder, [](const QString& id) { return QStringLiteral("section_") + id; },
            [this] { ++changes; }, [this] { ++actions; }, SheetEditBody::kAll, &window);
        // The body is sized by hand, much taller than the window, so that the long column of forms
        // has room.
        body->resize(1000, 4000);
        window.show();
        settle();
    }
    // processEvents() alone does not carry out deleteLater() when no event loop is running, so the
    // deferred deletes are sent explicitly. Without that, removed rows could still be found by
    // name and counted.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Looks through the whole window, dialogs included. A missing widget is reported as a failure,
    // but the test goes on and gets null.
    template <typename T = QWidget> T* get(const QString& name) const
    {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Searches the body alone, so widgets of an open dialog are not mixed in with the rows.
    template <typename T = QWidget> QList<T*> all(const QString& name) const
    {
        return body->findChildren<T*>(name);
    }
    QWidget* input(const QString& name) const { return get<AppTextField>(name)->input(); }
    // Types as a user does: the old text selected and replaced key by key.
    static void typeInto(AppTextField* target, const QString& text)
    {
        QWidget* in = target->input();
        // Selecting the whole text first makes the next key replace it in one step.
        QTest::keyClick(in, Qt::Key_A, Qt::ControlModifier);
        // The first key replaces the selection: a note row cleared on the way would go.
        if (text.isEmpty())
            QTest::keyClick(in, Qt::Key_Backspace);
        for (const QChar key : text) {
            // A line break is sent as the Return key, so it takes the path a user's key press
            // would in a multi-line field.
            if (key == QLatin1Char('\n'))
                QTest::keyClick(in, Qt::Key_Return);
            else
                QTest::keyClicks(in, QString(key));
        }
    }
    void type(const QString& name, const QString& text) const { typeInto(get<AppTextField>(name), text); }
    void click(const QString& name) const { QTest::mouseClick(get(name), Qt::LeftButton); }
    void click(QWidget* target) const { QTest::mouseClick(target, Qt::LeftButton); }
    // Gives the labels' texts in the order the widgets are found, which the tests compare with the
    // order of the stored entries.
    QStringList texts(const QString& labelName) const
    {
        QStringList out;
        for (TextLabel* label : all<TextLabel>(labelName))
            out.append(label->text());
        return out;
    }
    QStringList noteTexts() const
    {
        QStringList out;
        for (AppTextField* field : all<AppTextField>(QStringLiteral("noteField")))
            out.append(field->text());
        return out;
    }
    // Reads the stored string, not the rows. The two can differ for a moment: a cleared row leaves
    // an empty line in the text.
    std::string notesText() { return sheet.notes()["text"].get<std::string>(); }

    QWidget window;
    SheetData sheet;
    int changes = 0;
    int actions = 0;
    SheetEditBody* body = nullptr;
};

// The four ways to leave a dialog. Confirm is the one that may change the sheet; the other three
// must not.
enum class Close { confirm, cancel, escape, outside };

// Closes the open dialog the given way.
void closeDialog(AppDialog* dialog, Close way)
{
    // Buttons are looked up inside the given dialog. Escape goes to whatever has the focus, so it
    // also depends on the dialog having taken it.
    if (way == Close::confirm)
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("promptConfirm")), Qt::LeftButton);
    else if (way == Close::cancel)
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("promptCancel")), Qt::LeftButton);
    else if (way == Close::escape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        QTest::mouseClick(dialog->layer(), Qt::LeftButton, {}, QPoint(3, 3));
    FormsFixture::settle();
}

// Null if no dialog of that name came up, for example when the button opens another one.
AppDialog* openDialog(const FormsFixture& f, const QString& button, const QString& dialogName)
{
    f.click(button);
    FormsFixture::settle();
    return f.window.findChild<AppDialog*>(dialogName);
}

TEST(SheetEditForms, NoteLinesKeepTheNonBlankLinesWithTheirOwnBlanks)
{
    // The ends of the whole text are trimmed, but blanks next to an inner line break stay: "  Rope
    // \r\n  Torch  \r\n" gives "Rope " and "  Torch". A carriage return without a line feed does
    // not end a line, so "a\r\rb" is one line.
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral(""), {}},
        {QStringLiteral(" \n\r\n "), {}},
        {QStringLiteral("Rope\n\nTorch"), {QStringLiteral("Rope"), QStringLiteral("Torch")}},
        {QStringLiteral("  Rope \r\n  Torch  \r\n"), {QStringLiteral("Rope "), QStringLiteral("  Torch")}},
        {QStringLiteral("a\r\rb"), {QStringLiteral("a\r\rb")}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(nonBlankLines(text), lines) << text.toStdString();
}

TEST(SheetEditForms, WeaponRowsJoinNameAttackAndDamage)
{
    const std::pair<Json, QString> cases[] = {
        {Json{{"name", "Longsword"}, {"attack", "+5"}, {"damage", "1d8+3 slashing"}},
         QStringLiteral("Longsword \u00b7 +5 \u00b7 1d8+3 slashing")},
        {Json{{"attack", "+4"}, {"damage", "1d6"}}, QStringLiteral("Weapon \u00b7 +4 \u00b7 1d6")},
        {Json{{"name", "Dagger"}, {"attack", "  "}, {"damage", "1d4 piercing"}},
         QStringLiteral("Dagger \u00b7 1d4 piercing")},
        {Json{{"name", "Club"}, {"attack", ""}, {"damage", ""}}, QStringLiteral("Club")},
    };
    for (const auto& [weapon, text] : cases)
        EXPECT_EQ(WeaponsEdit::rowText(weapon), text) << weapon.dump();
}

TEST(SheetEditForms, WeaponsAreRemovedAndAddedThroughTheirDialog)
{
    // The number among the weapons gets no row, so rows and stored entries are counted differently
    // from there on.
    FormsFixture f(Json{
        {"weapons", Json::array({Json{{"name", "Axe"}}, 7, Json{{"name", "Bow"}}, Json{{"name", "Club"}}})}});
    EXPECT_EQ(f.texts(QStringLiteral("weaponText")),
              (QStringList{QStringLiteral("Axe"), QStringLiteral("Bow"), QStringLiteral("Club")}));
    // Row 1 is Bow, which is entry 2 in the stored list. Removing by the row number alone would
    // take out the 7 and leave Bow in place.
    f.click(f.all(QStringLiteral("removeWeapon")).at(1));
    FormsFixture::settle();
    EXPECT_EQ(f.sheet.sections["weapons"], Json::parse(R"([{"name":"Axe"},{"name":"Club"}])"))
        << "the entry that is no map is lost with the first change";
    EXPECT_EQ(f.texts(QStringLiteral("weaponText")),
              (QStringList{QStringLiteral("Axe"), QStringLiteral("Club")}));

    // Every way out but a confirmed name leaves the list alone.
    const std::pair<QString, Close> noAnswers[] = {{QStringLiteral("Sling"), Close::cancel},
                                                   {QStringLiteral("Sling"), Close::escape},
                                                   {QStringLiteral("Sling"), Close::outside},
                                                   {QStringLiteral("   "), Close::confirm}};
    // Runs on the same sheet, so one wrongly accepted answer would also spoil the counts after it.
    // The name field must have the focus on opening, since the text is typed into whatever is
    // focused.
    for (const auto& [name, way] : noAnswers) {
        AppDialog* dialog = openDialog(f, QStringLiteral("addWeapon"), QStringLiteral("weaponDialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->closeButton(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), f.input(QStringLiteral("weaponName")));
        QTest::keyClicks(QApplication::focusWidget(), name);
        closeDialog(dialog, way);
        EXPECT_EQ(f.sheet.sections["weapons"].size(), 2u) << int(way);
    }
    AppDialog* dialog = openDialog(f, QStringLiteral("addWeapon"), QStringLiteral("weaponDialog"));
    QTest::keyClicks(f.input(QStringLiteral("weaponName")), QStringLiteral(" Sling "));
    closeDialog(dialog, Close::confirm);
    // The name is trimmed, and fields left empty are stored as empty strings instead of being left
    // out.
    EXPECT_EQ(f.sheet.sections["weapons"][2], Json::parse(R"({"name":"Sling","attack":"","damage":""})"));
    EXPECT_EQ(f.texts(QStringLiteral("weaponText")).last(), QStringLiteral("Sling"));

    dialog = openDialog(f, QStringLiteral("addWeapon"), QStringLiteral("weaponDialog"));
    QTest::keyClicks(f.input(QStringLiteral("weaponName")), QStringLiteral("Longsword"));
    QTest::keyClicks(f.input(QStringLiteral("weaponAttack")), QStringLiteral("+5 "));
    QTest::keyClicks(f.input(QStringLiteral("weaponDamage")), QStringLiteral("1d8+3 slashing"));
    closeDialog(dialog, Close::confirm);
    EXPECT_EQ(f.texts(QStringLiteral("weaponText")).last(),
              QStringLiteral("Longsword \u00b7 +5 \u00b7 1d8+3 slashing"));
    // Entry 3, after Axe, Club and Sling. The blank typed after the attack is gone.
    EXPECT_EQ(f.sheet.sections["weapons"][3]["attack"], "+5");

    // The actions button just reports to its callback; what happens then is up to the owner of the
    // body.
    f.click(QStringLiteral("weaponActions"));
    EXPECT_EQ(f.actions, 1);
}

TEST(SheetEditForms, NoteRowsStayWithTheirLines)
{
    FormsFixture f(Json{{"notes", {{"text", "Rope\n\nTorch"}}}});
    ASSERT_EQ(f.noteTexts(), (QStringList{QStringLiteral("Rope"), QStringLiteral("Torch")}));

    // Typing at the end of a row: focus, caret and widgets stay.
    QLineEdit* torch = f.all<AppTextField>(QStringLiteral("noteField")).at(1)->lineEdit();
    // Puts the caret at the end without selecting, so the keys append to "Torch".
    torch->setFocus();
    torch->end(false);
    // An equal count after each key suggests that no rows were rebuilt. A rebuild would cost the
    // user the focus and the caret.
    const auto widgets = f.body->findChildren<QWidget*>().size();
    for (const QChar key : QStringLiteral("es")) {
        const int caret = torch->cursorPosition();
        QTest::keyClicks(torch, QString(key));
        FormsFixture::settle();
        EXPECT_EQ(QApplication::focusWidget(), torch);
        EXPECT_EQ(torch->cursorPosition(), caret + 1);
        EXPECT_EQ(f.body->findChildren<QWidget*>().size(), widgets);
    }
    // The first write also drops the blank line that stood between the two notes, without moving
    // either row to the wrong text.
    EXPECT_EQ(f.notesText(), "Rope\nTorches");

    // A row cleared to blank: the empty line is stored, the row goes at the refresh, the
    // other row keeps its line, and the next write drops the empty line.
    AppTextField* rope = f.all<AppTextField>(QStringLiteral("noteField")).at(0);
    f.typeInto(rope, QString());
    FormsFixture::settle();
    EXPECT_EQ(f.notesText(), "\nTorches");
    EXPECT_EQ(f.noteTexts(), QStringList{QStringLiteral("Torches")});
    f.typeInto(f.all<AppTextField>(QStringLiteral("noteField")).at(0), QStringLiteral("Lamp"));
    EXPECT_EQ(f.notesText(), "Lamp");

    // A note typed over two lines in the prompt becomes two rows; blank or dismissed notes none.
    for (const Close way : {Close::confirm, Close::cancel, Close::outside}) {
        AppDialog* dialog = openDialog(f, QStringLiteral("addNote"), QStringLiteral("promptDialog"));
        ASSERT_NE(dialog, nullptr);
        // Blank text must not become a note even when it is confirmed, so the stored text stays
        // "Lamp" for each way of closing.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("   "));
        closeDialog(dialog, way);
        EXPECT_EQ(f.notesText(), "Lamp");
    }
    AppDialog* dialog = openDialog(f, QStringLiteral("addNote"), QStringLiteral("promptDialog"));
    // The note prompt takes several lines, so Return adds a line break here and does not confirm.
    QPlainTextEdit* note = f.get<AppTextField>(QStringLiteral("promptField"))->plainTextEdit();
    QTest::keyClicks(note, QStringLiteral("Rope"));
    QTest::keyClick(note, Qt::Key_Return);
    QTest::keyClicks(note, QStringLiteral("Torch"));
    closeDialog(dialog, Close::confirm);
    EXPECT_EQ(f.notesText(), "Lamp\nRope\nTorch");
    EXPECT_EQ(f.noteTexts(),
              (QStringList{QStringLiteral("Lamp"), QStringLiteral("Rope"), QStringLiteral("Torch")}));

    f.click(f.all(QStringLiteral("removeNote")).at(0));
    FormsFixture::settle();
    EXPECT_EQ(f.notesText(), "Rope\nTorch");
    EXPECT_EQ(f.noteTexts(), (QStringList{QStringLiteral("Rope"), QStringLiteral("Torch")}));
    f.typeInto(f.all<AppTextField>(QStringLiteral("noteField")).at(1), QStringLiteral("Oil"));
    EXPECT_EQ(f.notesText(), "Rope\nOil") << "a row edits its own line after a removal";
    // Index 0 both times, because the remaining row moves up after the first removal. With no rows
    // left the empty hint appears.
    for (int i = 0; i < 2; ++i) {
        f.click(f.all(QStringLiteral("removeNote")).at(0));
        FormsFixture::settle();
    }
    EXPECT_TRUE(f.get(QStringLiteral("notesEmpty"))->isVisibleTo(f.body));
}

TEST(SheetEditForms, LanguagesAddOnceIgnoringCaseAndDeleteEveryExactMatch)
{
    // Each case either adds a language or deletes a chip, never both.
    struct Case
    {
        Json stored;
        std::optional<QString> add;
        std::optional<int> deleteChip;
        Json expected; // null: nothing written
    };
    // A string is split at commas and semicolons, so the first three cases start with three chips.
    // It turns into an array only when something changes: "elvish" is already there in another
    // case, so that sheet keeps its string. Deleting goes by exact text, so removing the first
    // "Common" also takes the second one but leaves "common".
    const Case cases[] = {
        {"Common, Elvish; Dwarvish", QStringLiteral("elvish"), std::nullopt, Json()},
        {"Common, Elvish; Dwarvish", QStringLiteral("Giant"), std::nullopt,
         Json::array({"Common", "Elvish", "Dwarvish", "Giant"})},
        {"Common, Elvish; Dwarvish", std::nullopt, 1, Json::array({"Common", "Dwarvish"})},
        {Json::array({"Common", "Elvish", "Common", "common"}), std::nullopt, 0,
         Json::array({"Elvish", "common"})},
    };
    for (const Case& c : cases) {
        FormsFixture f(Json{{"languages", c.stored}});
        auto* form = f.body->findChild<PersonalityEdit*>();
        EXPECT_EQ(form->chipTexts().size(), c.stored.is_string() ? 3 : 4);
        if (c.add) {
            AppDialog* dialog = openDialog(f, QStringLiteral("addLanguage"), QStringLiteral("promptDialog"));
            QTest::keyClicks(QApplication::focusWidget(), *c.add);
            closeDialog(dialog, Close::confirm);
        } else {
            f.click(f.all<EditChip>(QStringLiteral("languageChip")).at(*c.deleteChip)->deleteButton());
            FormsFixture::settle();
        }
        // Languages are read from the sheet's unknown keys, where they sit beside data that no
        // form edits.
        const Json& stored = f.sheet.unknownKeys["languages"];
        EXPECT_EQ(stored, c.expected.is_null() ? c.stored : c.expected) << stored.dump();
        QStringList shown;
        for (const Json& language : stored.is_array() ? stored : Json::array())
            shown.append(json::textOf(language));
        // If nothing was written, the value may still be the original string, which has no entries
        // to compare the chips with.
        if (stored.is_array()) {
            EXPECT_EQ(form->chipTexts(), shown);
        }
        EXPECT_EQ(f.all<EditChip>(QStringLiteral("languageChip")).size(), form->chipTexts().size());
    }
    FormsFixture empty;
    EXPECT_TRUE(empty.get(QStringLiteral("languagesEmpty"))->isVisibleTo(empty.body));
}

TEST(SheetEditForms, TextFieldsWriteTheirKeysAsTyped)
{
    struct Case
    {
        const char* field;
        QString typed;
        const char* section; // null: a top-level key
        const char* key;
    };
    // Text is stored as typed, with its outer blanks and line breaks. The age was the number 30
    // and becomes the string "31", and an emptied hair field stores "" instead of removing its
    // key. The allies field is listed twice because it writes two places.
    const Case cases[] = {
        {"field_traits", QStringLiteral(" Brave\nloud "), "personality", "traits"},
        {"field_flaws", QStringLiteral("Greedy"), "personality", "flaws"},
        {"field_accent", QStringLiteral("Soft lilt "), "personality", "accent"},
        {"field_features", QStringLiteral("Darkvision\nSecond wind"), "features_equipment", "features"},
        {"field_pronouns", QStringLiteral("they/them"), "appearance", "pronouns"},
        {"field_age", QStringLiteral("31"), "appearance", "age"},
        {"field_hair", QStringLiteral(""), "appearance", "hair"},
        {"field_backstory", QStringLiteral("Born at sea."), "story", "text"},
        {"field_additional_features", QStringLiteral("Lucky"), "extra", "text"},
        {"field_treasure", QStringLiteral("A ruby"), nullptr, "treasure"},
        {"field_allies", QStringLiteral("The Guild"), nullptr, "allies"},
        {"field_allies", QStringLiteral("The Guild"), "appearance", "description"},
    };
    // Each case gets a fresh sheet, so a key written by one field cannot hide that another field
    // failed to write its own.
    for (const Case& c : cases) {
        FormsFixture f(Json{{"appearance", {{"age", 30}, {"hair", "Red"}, {"description", "Old friends"}}},
                            {"homebrew", 1}});
        f.type(QLatin1String(c.field), c.typed);
        const Json& value = c.section ? f.sheet.map(c.section)[c.key] : f.sheet.unknownKeys[c.key];
        EXPECT_EQ(value, c.typed.toStdString()) << c.field;
        // The exact number depends on the keys pressed, so the test asks for at least one report.
        EXPECT_GE(f.changes, 1);
        // Only the allies field may touch the description; an edit elsewhere must leave it alone.
        if (QLatin1String(c.field) != QLatin1String("field_allies")) {
            EXPECT_EQ(f.sheet.appearance()["description"], "Old friends") << c.field;
        }
        EXPECT_EQ(f.sheet.unknownKeys["homebrew"], 1);
    }
    // Stored numbers show as plain text, without an added decimal for 30 or a rounded 1.8.
    FormsFixture numbers(Json{{"appearance", {{"age", 30}, {"height", 1.8}}}});
    EXPECT_EQ(numbers.get<AppTextField>(QStringLiteral("field_age"))->text(), QStringLiteral("30"));
    EXPECT_EQ(numbers.get<AppTextField>(QStringLiteral("field_height"))->text(), QStringLiteral("1.8"));
}

TEST(SheetEditForms, StoryAndExtraFieldsFallBackToImportedTexts)
{
    // A blank counts as missing: the description holds two spaces and the allies key is empty, so
    // the text under _php is shown, trimmed to "Harpers". The treasure has no key of its own at
    // all and falls back the same way.
    FormsFixture f(Json{
        {"appearance", {{"description", "  "}}},
        {"extra", {{"text", ""}}},
        {"allies", ""},
        {"_php", {{"allies", " Harpers "}, {"treasure", "Gold idol"}, {"additional_features", "Keen"}}}});
    EXPECT_EQ(f.get<AppTextField>(QStringLiteral("field_allies"))->text(), QStringLiteral("Harpers"));
    EXPECT_EQ(f.get<AppTextField>(QStringLiteral("field_treasure"))->text(), QStringLiteral("Gold idol"));
    EXPECT_EQ(f.get<AppTextField>(QStringLiteral("field_additional_features"))->text(),
              QStringLiteral("Keen"));
    // A text of the sheet's own wins over the imported one: "Crown" is shown, not "Idol". With no
    // description stored, the allies field uses the top-level key.
    FormsFixture stored(Json{{"treasure", " Crown "}, {"allies", "Guild"}, {"_php", {{"treasure", "Idol"}}}});
    EXPECT_EQ(stored.get<AppTextField>(QStringLiteral("field_treasure"))->text(), QStringLiteral("Crown"));
    EXPECT_EQ(stored.get<AppTextField>(QStringLiteral("field_allies"))->text(), QStringLiteral("Guild"));
}

TEST(SheetEditForms, CoinsTakeDigitsAndStoreZeroForNoNumber)
{
    // Characters other than digits are refused as they are typed, so "-5x" leaves 5. An emptied
    // field stays empty on screen but stores 0, which keeps the coin a number.
    const std::tuple<QString, QString, int> cases[] = {
        {QStringLiteral("250"), QStringLiteral("250"), 250},
        {QStringLiteral(""), QStringLiteral(""), 0},
        {QStringLiteral("-5x"), QStringLiteral("5"), 5},
    };
    for (const auto& [typed, shown, stored] : cases) {
        FormsFixture f(Json{{"features_equipment", {{"gp", 12}}}});
        EXPECT_EQ(f.get<AppTextField>(QStringLiteral("field_gp"))->text(), QStringLiteral("12"));
        // A coin missing from the sheet shows 0.
        EXPECT_EQ(f.get<AppTextField>(QStringLiteral("field_pp"))->text(), QStringLiteral("0"));
        f.type(QStringLiteral("field_gp"), typed);
        EXPECT_EQ(f.get<AppTextField>(QStringLiteral("field_gp"))->text(), shown);
        EXPECT_EQ(f.sheet.features()["gp"], stored) << typed.toStdString();
    }
}

TEST(SheetEditForms, CoinFieldsShareOneLineFrom400AndTwoToALineBelow)
{
    // At 400 the five fields share what four gaps of 8 leave: (400 - 32) / 5 = 73.6. One pixel
    // less puts two on a line with one gap: (399 - 8) / 2 = 195.5.
    EXPECT_DOUBLE_EQ(CoinGridLayout::fieldWidth(400), 73.6);
    EXPECT_DOUBLE_EQ(CoinGridLayout::fieldWidth(399), 195.5);
    FormsFixture f;
    QWidget* block = f.get(QStringLiteral("coinBlock"));
    QList<QWidget*> coins;
    for (const char* key : {"cp", "sp", "ep", "gp", "pp"})
        coins.append(f.get(QStringLiteral("field_") + QLatin1String(key)));
    // The height is asked for the new width, since going from one line to three changes it.
    block->resize(400, block->heightForWidth(400));
    for (QWidget* coin : coins) {
        EXPECT_EQ(coin->y(), 0);
        // Widget widths are whole pixels, so a field may be up to one pixel off its exact share.
        EXPECT_NEAR(coin->width(), 73.6, 0.99) << "rounded edges of its share";
    }
    // QRect::right() is the last pixel inside, hence the 1 added. The rounding must not leave a
    // gap at the end of the line.
    EXPECT_EQ(coins.at(4)->geometry().right() + 1, 400);
    block->resize(399, block->heightForWidth(399));
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(coins.at(i)->width(), 195.5, 0.99) << i;
        // Even indexes start a line, odd ones follow 8 pixels after the first field's edge. The
        // fifth coin stands alone on the third line and keeps its half width.
        EXPECT_EQ(coins.at(i)->x(), i % 2 == 0 ? 0 : coins.at(0)->geometry().right() + 1 + 8) << i;
    }
    EXPECT_EQ(coins.at(2)->y(), coins.at(0)->height() + 8);
    EXPECT_EQ(coins.at(4)->y(), 2 * (coins.at(0)->height() + 8));
}

TEST(SheetEditForms, EquipmentRowsAreTheNonBlankLines)
{
    FormsFixture f(Json{{"features_equipment", {{"equipment", "Rope\n\n  \nTorch\nBedroll"}}}});
    EXPECT_EQ(f.texts(QStringLiteral("equipmentText")),
              (QStringList{QStringLiteral("Rope"), QStringLiteral("Torch"), QStringLiteral("Bedroll")}));
    f.click(f.all(QStringLiteral("removeItem")).at(1));
    FormsFixture::settle();
    // The removal takes out the right line and drops the blank ones along with it.
    EXPECT_EQ(f.sheet.features()["equipment"], "Rope\nBedroll");
    AppDialog* dialog = openDialog(f, QStringLiteral("addItem"), QStringLiteral("promptDialog"));
    // The comma does not split an item, unlike in a list of languages; only line breaks separate
    // equipment.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rope, 50 feet"));
    closeDialog(dialog, Close::confirm);
    EXPECT_EQ(f.sheet.features()["equipment"], "Rope\nBedroll\nRope, 50 feet");
    EXPECT_EQ(f.texts(QStringLiteral("equipmentText")).last(), QStringLiteral("Rope, 50 feet"));
    // A sheet with no sections at all must still show the hints of the three lists.
    FormsFixture empty;
    EXPECT_TRUE(empty.get(QStringLiteral("equipmentEmpty"))->isVisibleTo(empty.body));
    EXPECT_TRUE(empty.get(QStringLiteral("weaponsEmpty"))->isVisibleTo(empty.body));
    EXPECT_TRUE(empty.get(QStringLiteral("notesEmpty"))->isVisibleTo(empty.body));
}

} // namespace
} // namespace rurevuru
