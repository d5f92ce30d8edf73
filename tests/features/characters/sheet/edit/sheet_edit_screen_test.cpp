/*
 * Drives the character sheet screen in edit mode with simulated keys and clicks, then compares the
 * fields, the in-memory sheet and the stored character. Most tests start from openEditing(), which
 * creates the same character, opens it for editing and records how many writes have happened so
 * far. Edits change the page's sheet as they are typed, while the store is expected to change on
 * saveEdit() and not on cancelEdit(). The text prompt is tested through the same page, by counting
 * its callbacks. The last test asserts little and instead grabs pictures for two window widths and
 * both themes.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "support/ui/screen_fixture.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/dialogs/prompt_text.h"
#include "features/characters/sheet/edit/changelog_edit.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "ui/number_field_check.h"
#include "ui/text_field_checks.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rurevuru {
namespace {

class SheetEditScreenTest : public test::SheetScreenFixture
{
protected:
    // Counting starts before the sheet is created, so the creation itself may be in the total.
    // Taking the baseline after openSheet() removes that setup from what writes() reports, and a
    // test can expect plain numbers such as 0 after a cancel or 1 after a save.
    CharacterSheetScreen* openEditing()
    {
        startCountingWrites();
        m_uuid = createSheet(Json::parse(R"({
            "overview": {"name": "Mira", "race": "Elf", "subrace": "High",
                         "classes": [{"name": "Fighter", "level": 5}, {"name": "Wizard", "level": 2}]},
            "abilities": {"str": 16, "dex": 14, "con": 15, "int": 10, "wis": 12, "cha": 8},
            "combat": {"ac": 17, "hp": 38, "max_hp": 44}
        })"));
        CharacterSheetScreen* page = openSheet(m_uuid, true);
        m_writesBefore = SheetScreenFixture::writes();
        return page;
    }

    // The writes since edit mode began.
    int writes() const { return SheetScreenFixture::writes() - m_writesBefore; }

    // Set by openEditing(); the tests use it to read the stored character back independently of
    // the page.
    QString m_uuid;
    // Total of the base fixture's counter at the end of openEditing(). Cancelling or entering edit
    // mode again does not reset it, so writes() adds up over a whole test.
    int m_writesBefore = 0;
};

TEST_F(SheetEditScreenTest, TypingKeepsTheWidgetsAndCancelOrSaveDecideWhatIsStored)
{
    CharacterSheetScreen* page = openEditing();
    ASSERT_NE(page, nullptr);
    auto* name = get<AppTextField>(QStringLiteral("field_name"));
    typeKeepingEverything(page, name, QStringLiteral("ra"));
    // Class rows share one object name, so the position picks the row: 0 is the Fighter at level
    // 5.
    auto* level = page->findChildren<AppTextField*>(QStringLiteral("classLevel")).at(0);
    typeKeepingEverything(page, level, QStringLiteral("9"));
    // The 9 lands behind the existing 5. The resulting 59 counts as 20, and the Wizard's 2 levels
    // bring the total to 22.
    EXPECT_EQ(page->sheet().level(), 22);
    EXPECT_EQ(name->text(), QStringLiteral("Mirara"));
    page->cancelEdit();
    settle();
    // The page's sheet already held the new level, yet cancelling must leave both the write count
    // and the stored name alone.
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(stored(m_uuid).name(), QStringLiteral("Mira"));

    page->enterEdit();
    settle();
    // Entering edit again has to start from the stored sheet; a leftover "Mirara" here would mean
    // the cancelled draft survived.
    EXPECT_EQ(get<AppTextField>(QStringLiteral("field_name"))->text(), QStringLiteral("Mira"));
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_name")), QStringLiteral("h"));
    typeKeepingEverything(page, get<AppTextField>(QStringLiteral("field_ac")), QStringLiteral("1"));
    page->saveEdit();
    settle();
    // Two fields were changed over several keystrokes, but the save is a single write. The earlier
    // cancelled session adds nothing to the count.
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(stored(m_uuid).name(), QStringLiteral("Mirah"));
    // Typing appends here too: 17 followed by 1 is stored as 171, so armor class does not get the
    // cap of 20 seen for a class level.
    EXPECT_EQ(stored(m_uuid).ac(), 171);
}

// A cleared name is not stored over the character's: the field says that one is needed.
TEST_F(SheetEditScreenTest, AClearedNameSaysANameIsNeeded)
{
    CharacterSheetScreen* page = openEditing();
    ASSERT_NE(page, nullptr);
    auto* name = get<AppTextField>(QStringLiteral("field_name"));
    // Checked before the text is cleared, so the later problem is known to come from the clearing.
    EXPECT_EQ(fieldError(name), QString());
    test::clearText(name->lineEdit());
    EXPECT_EQ(fieldError(name), nameMissingProblem());
    grabThemes(QStringLiteral("sheet_edit_name_needed"));
    page->saveEdit();
    settle();
    // Saving is not refused as a whole: the page leaves edit mode and can enter it again, while
    // the character record keeps its former name.
    EXPECT_EQ(db().characterByUuid(m_uuid)->name, QStringLiteral("Mira"))
        << "the old name stays until one is given";
    page->enterEdit();
    settle();
    // The field is looked up again because the pointer belongs to the edit session that saveEdit()
    // ended.
    name = get<AppTextField>(QStringLiteral("field_name"));
    EXPECT_EQ(fieldError(name), nameMissingProblem()) << "said again when the sheet opens without one";
    test::typeText(name->lineEdit(), QStringLiteral("Mirela"));
    // The problem goes away while typing, without a save in between.
    EXPECT_EQ(fieldError(name), QString());
}

TEST_F(SheetEditScreenTest, PromptAnswersOnlyANonBlankConfirmedText)
{
    CharacterSheetScreen* page = openEditing();
    ASSERT_NE(page, nullptr);
    enum class Close { confirm, cancel, closeButton, escape, enter };
    // Confirming trims the text, so "  Elvish " answers "Elvish", and three spaces count as no
    // answer. The other ways out are given a valid text, which proves that it is the way of
    // closing that discards it.
    const std::tuple<QString, Close, std::optional<QString>> cases[] = {
        {QStringLiteral("  Elvish "), Close::confirm, QStringLiteral("Elvish")},
        {QStringLiteral("   "), Close::confirm, std::nullopt},
        {QStringLiteral("Elvish"), Close::cancel, std::nullopt},
        {QStringLiteral("Elvish"), Close::closeButton, std::nullopt},
        {QStringLiteral("Elvish"), Close::escape, std::nullopt},
    };
    for (const auto& [text, close, expected] : cases) {
        // Counting the calls as well as keeping the value catches a prompt that never answers and
        // one that answers twice; nullopt alone could not be told from the initial state of
        // answer.
        int calls = 0;
        std::optional<QString> answer;
        AppDialog* dialog = promptText(
            page, QStringLiteral("Add language"), QStringLiteral("Language"), QStringLiteral("Add language"),
            [&](std::optional<QString> value) {
                ++calls;
                answer = value;
            },
            PromptTextOptions{QString(), QStringLiteral("Common"), 1, 1});
        settle();
        auto* field = get<AppTextField>(QStringLiteral("promptField"));
        QTest::keyClicks(field->lineEdit(), text);
        // Return is pressed in every case before the prompt is closed, so each round also proves
        // that the key neither confirms nor cancels.
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        settle();
        EXPECT_EQ(calls, 0) << "Enter does not confirm";
        if (close == Close::confirm)
            QTest::mouseClick(get<QWidget>(QStringLiteral("promptConfirm")), Qt::LeftButton);
        else if (close == Close::cancel)
            QTest::mouseClick(get<QWidget>(QStringLiteral("promptCancel")), Qt::LeftButton);
        else if (close == Close::closeButton)
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        else
            QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
        settle();
        // Dismissing the prompt must report back too: the callback runs once with nullopt rather
        // than being skipped.
        EXPECT_EQ(calls, 1) << text.toStdString();
        EXPECT_EQ(answer, expected) << text.toStdString();
    }
    // The notes prompt grows from four lines to eight.
    promptText(page, QStringLiteral("Add note"), QStringLiteral("Note"), QStringLiteral("Add note"),
               [](std::optional<QString>) {},
               {.desc = QStringLiteral("Save the sheet to keep this note."),
                .hint = QStringLiteral("Check the trapped chest before resting\u2026"),
                .minLines = 4,
                .maxLines = 8});
    settle();
    auto* note = get<AppTextField>(QStringLiteral("promptField"));
    EXPECT_EQ(note->visibleLines(), 4);
    // Ten rounds of a digit and Return leave eleven lines in the editor, counting the empty last
    // one. That is well past maxLines, so the field must stop at 8.
    for (int line = 0; line < 10; ++line) {
        QTest::keyClicks(note->plainTextEdit(), QString::number(line));
        QTest::keyClick(note->plainTextEdit(), Qt::Key_Return);
    }
    settle();
    EXPECT_EQ(note->visibleLines(), 8);
}

// Takes four pictures for each of the two widths and two themes, 16 in all. The width and theme
// are part of each name, so that no picture replaces another.
TEST_F(SheetEditScreenTest, Gallery)
{
    CharacterSheetScreen* page = openEditing();
    ASSERT_NE(page, nullptr);
    for (const int width : {1100, 640}) {
        resizeWindow(width, 900);
        settle();
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
            // The previous pass ends at the bottom of the page, so the position has to be reset
            // before the first picture.
            page->scrollArea()->verticalScrollBar()->setValue(0);
            grab(QStringLiteral("sheet_edit_identity_%1_%2").arg(width).arg(theme));
            page->scrollArea()->verticalScrollBar()->setValue(700);
            grab(QStringLiteral("sheet_edit_combat_%1_%2").arg(width).arg(theme));
            auto* log = page->findChild<ChangelogEdit*>();
            // The log can still be open from an earlier pass, and a click on the header is meant
            // for opening it, so it is sent only while the log is collapsed.
            if (!log->isExpanded())
                QTest::mouseClick(log->header(), Qt::LeftButton);
            page->scrollArea()->verticalScrollBar()->setValue(
                page->scrollArea()->verticalScrollBar()->maximum());
            grab(QStringLiteral("sheet_edit_changelog_%1_%2").arg(width).arg(theme));
            promptText(
                page, QStringLiteral("Add note"), QStringLiteral("Note"), QStringLiteral("Add note"),
                [](std::optional<QString>) {},
                PromptTextOptions{QStringLiteral("Save the sheet to keep this note."), QString(), 4, 8});
            settle();
            grab(QStringLiteral("sheet_edit_prompt_%1_%2").arg(width).arg(theme));
            // The prompt has to be gone before the next pass, which takes pictures of the bare
            // page and looks up promptCancel by name again.
            QTest::mouseClick(get<QWidget>(QStringLiteral("promptCancel")), Qt::LeftButton);
            settle();
        }
    }
}

} // namespace
} // namespace rurevuru
