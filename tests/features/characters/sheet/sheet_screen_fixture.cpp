/*
 * Drives a character sheet page inside the signed-in window and reads results back from the store.
 * Tests create a character, open its page, type through real key events, then check either the
 * stored sheet or the number of updates. startCountingWrites also signs in, and writes has a table
 * to read only after it has run. Opening and editing go through the event loop, so the helpers
 * wait for the page to finish building before returning it.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"

#include "features/characters/sheet/character_sheet_screen.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <sqlite3.h>

namespace rurevuru::test {

void SheetScreenFixture::startCountingWrites()
{
    startSignedIn();
    char* error = nullptr;
    // A temporary trigger belongs to this connection and goes away with it, leaving the real
    // schema alone. It fires once per updated row, even if no value changed; inserts and deletes
    // are not counted.
    sqlite3_exec(db().ready(),
                 "CREATE TEMP TABLE sheet_writes (uuid TEXT);"
                 "CREATE TEMP TRIGGER count_sheet_writes AFTER UPDATE ON main.characters "
                 "BEGIN INSERT INTO sheet_writes VALUES (NEW.uuid); END;",
                 nullptr, nullptr, &error);
    EXPECT_EQ(error, nullptr) << error;
    sqlite3_free(error);
}

int SheetScreenFixture::writes() const
{
    // The total is never reset, so compare it before and after an action.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db().ready(), "SELECT COUNT(*) FROM sheet_writes", -1, &statement, nullptr);
    sqlite3_step(statement);
    const int count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

QString SheetScreenFixture::createSheet(SheetData sheet, const QString& name, bool npc)
{
    return db().createCharacter(npc, name, sheet).uuid;
}

CharacterSheetScreen* SheetScreenFixture::openSheet(const QString& uuid, bool edit)
{
    go(QStringLiteral("/characters/") + uuid);
    // The page shows a few turns after the visit (from another branch, its branch shows with
    // it) and makes its parts over the turns after that; the tests start from the whole page.
    CharacterSheetScreen* page = nullptr;
    // The current page is looked up on every poll, because navigation may replace it while
    // waiting. After a timeout it can still be null, hence the check below.
    EXPECT_TRUE(waitUntil([this, &page] {
        page = qobject_cast<CharacterSheetScreen*>(currentPage());
        return page != nullptr && page->isVisible() && !page->opening();
    }));
    if (edit && page != nullptr) {
        page->enterEdit();
        // The edit forms below the window's first view come in the turns after, and the view's
        // body goes after them.
        EXPECT_TRUE(waitUntil([page] { return !page->opening() && !page->retiring(); }));
    }
    settle();
    return page;
}

CharacterSheetScreen* SheetScreenFixture::reopenSheet(const QString& uuid, bool edit)
{
    go(QStringLiteral("/characters"));
    return openSheet(uuid, edit);
}

SheetData SheetScreenFixture::stored(const QString& uuid) const
{
    // The uuid must name a stored character, since the lookup is dereferenced directly.
    return SheetData::decode(db().characterByUuid(uuid)->sheetJson);
}

QLineEdit* SheetScreenFixture::lineOf(const QString& field) const
{
    return get<AppTextField>(field)->lineEdit();
}

void SheetScreenFixture::retype(const QString& field, const QString& text)
{
    QLineEdit* line = lineOf(field);
    line->setFocus();
    line->selectAll();
    // Erasing is its own key press, so an empty text still clears the field.
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
    settle();
}

void SheetScreenFixture::typeKeepingEverything(CharacterSheetScreen* page, AppTextField* field,
                                               const QString& text)
{
    QWidget* input = field->input();
    input->setFocus();
    if (QPlainTextEdit* multi = field->plainTextEdit())
        multi->moveCursor(QTextCursor::End);
    else
        field->lineEdit()->end(false);
    const auto caretOf = [field] {
        return field->isMultiLine() ? field->plainTextEdit()->textCursor().position()
                                    : field->lineEdit()->cursorPosition();
    };
    // Both baselines are taken after focusing and moving the caret, so only the typing itself can
    // change them.
    const auto widgets = page->findChildren<QWidget*>().size();
    const int scroll = page->scrollArea()->verticalScrollBar()->value();
    for (const QChar key : text) {
        const int caret = caretOf();
        QTest::keyClicks(input, QString(key));
        EXPECT_EQ(QApplication::focusWidget(), input);
        EXPECT_EQ(caretOf(), caret + 1);
        EXPECT_EQ(page->findChildren<QWidget*>().size(), widgets);
        EXPECT_EQ(page->scrollArea()->verticalScrollBar()->value(), scroll);
    }
}

} // namespace rurevuru::test
