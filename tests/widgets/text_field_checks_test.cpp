#include "ui/text_field_checks.h"

#include "ui/number_field_check.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Pastes through the clipboard and the key a user presses.
void pasteInto(QLineEdit* line, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(line, QKeySequence::Paste);
}

// A paste past a field's limit is cut where the paste went in, and the field says so until an
// edit fits again; what stood around the caret stays.
TEST(TextFieldChecks, ALimitedFieldSaysWhenItCuts)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x99\x82"); // two UTF-16 units
    struct Case
    {
        const char* what;
        QString before;
        int caret;
        QString pasted;
        QString after;
    };
    const Case cases[] = {
        {"a long paste into an empty field", QString(), 0, QString(10000, QLatin1Char('x')),
         QString(10, QLatin1Char('x'))},
        {"into the middle: the end stays", QStringLiteral("abcdefgh"), 2, QStringLiteral("XYZ"),
         QStringLiteral("abXYcdefgh")},
        {"never half a pair", QStringLiteral("abcdefgh"), 8, QStringLiteral("i") + face,
         QStringLiteral("abcdefghi")},
        {"a paste that fits", QStringLiteral("abc"), 3, QStringLiteral("def"), QStringLiteral("abcdef")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppTextField field;
        limitFieldText(&field, 10);
        field.setText(c.before);
        field.lineEdit()->setCursorPosition(c.caret);
        pasteInto(field.lineEdit(), c.pasted);
        EXPECT_EQ(field.text(), c.after);
        const bool cut = c.before.size() + c.pasted.size() > 10;
        EXPECT_EQ(fieldError(&field), cut ? textCutProblem(10) : QString());
    }

    // Typing at a full field keeps saying it; an edit that fits clears it.
    AppTextField field;
    limitFieldText(&field, 10);
    pasteInto(field.lineEdit(), QStringLiteral("0123456789ab"));
    ASSERT_EQ(fieldError(&field), textCutProblem(10));
    QTest::keyClick(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(fieldError(&field), QString());
    QTest::keyClicks(field.lineEdit(), QStringLiteral("qr"));
    EXPECT_EQ(field.text(), QStringLiteral("012345678q"));
    EXPECT_EQ(fieldError(&field), textCutProblem(10));
}

TEST(TextFieldChecks, AStoredTextPastTheLimitIsCutWhenTheLimitComes)
{
    AppTextField field;
    field.setText(QString(30, QLatin1Char('n')));
    limitFieldText(&field, 12);
    EXPECT_EQ(field.text(), QString(12, QLatin1Char('n')));
    EXPECT_EQ(fieldError(&field), textCutProblem(12));
}

TEST(TextFieldChecks, ANameFieldSaysANameIsNeeded)
{
    AppTextField field;
    limitFieldText(&field, 5);
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        field.setText(blank);
        EXPECT_FALSE(checkNameGiven(&field));
        EXPECT_EQ(fieldError(&field), nameMissingProblem());
    }
    field.setText(QStringLiteral("Vex"));
    EXPECT_TRUE(checkNameGiven(&field));
    EXPECT_EQ(fieldError(&field), QString());
    // Another problem of the field is not the name check's to clear.
    field.setText(QStringLiteral("Vexillary"));
    ASSERT_EQ(fieldError(&field), textCutProblem(5));
    EXPECT_TRUE(checkNameGiven(&field));
    EXPECT_EQ(fieldError(&field), textCutProblem(5));
}

} // namespace
} // namespace rurevuru
