/*
 * Tests the calculator's arithmetic and key rules on the bare state, then the same behaviour
 * through the dialog opened from the top bar. The state tests feed key sequences through pressAll
 * and read the display, the running total and the flags. The screen tests click keys by their
 * labels and tell two texts apart: displayText holds the full number, and shownText is what gets
 * drawn, in exponent form when the number is too long.
 */
#include "shell_test_support.h"

#include "features/shell/calculator_dialog.h"
#include "features/shell/calculator_dialog_state.h"
#include "widgets/app_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace rurevuru {
namespace {

// Presses the keys of a sequence separated by blanks ("1 ÷ 3 ="), as they are labelled.
void pressAll(CalculatorDialogState& s, const QString& keys)
{
    // The blanks just make a sequence readable; they press nothing.
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A part is pressed character by character, so "12" is two digit keys and "1.2.3" is five
        // presses. The signs ÷ and × become '/' and '*', the codes setOp is given for them. A
        // character without a branch here is passed over silently.
        for (const QChar c : key) {
            if (c.isDigit())
                s.digit(c.digitValue());
            else if (c == QLatin1Char('.'))
                s.point();
            else if (c == QChar(0x00B1))
                s.toggleSign();
            else if (c == QLatin1Char('%'))
                s.percent();
            else if (c == QChar(0x232B))
                s.backspace();
            else if (c == QLatin1Char('C'))
                s.clear();
            else if (c == QChar(0x00F7))
                s.setOp(QLatin1Char('/'));
            else if (c == QChar(0x00D7))
                s.setOp(QLatin1Char('*'));
            else if (c == QLatin1Char('+') || c == QLatin1Char('-'))
                s.setOp(c);
            else if (c == QLatin1Char('='))
                s.apply();
        }
    }
}

// Operators work strictly from left to right: "2 + 3 × 4 =" is (2 + 3) × 4 = 20. An operator or
// "=" pressed right after another operator takes the number on display as the second operand, so
// "5 + =" and "5 + -" both give 10. Results are rounded to four decimals, which turns 0.00001 into
// 0.
TEST(CalculatorState, KeySequences)
{
    // This is 1e308, close to the largest double of about 1.8e308. Ten times as much overflows to
    // infinity, which the display reports as "Error".
    const QString huge = QStringLiteral("1") + QString(308, QLatin1Char('0'));
    // Twenty nines lie beyond the range of a 64-bit integer. As a double they round to 1e20, so
    // the sum of two reads as exactly 2 followed by twenty zeros.
    const QString twenty = QStringLiteral("99999999999999999999");
    struct Case
    {
        QString keys;
        QString display;
    };
    const Case cases[] = {
        {"7 ÷ 0 =", "7"},
        {"2 + 3 × 4 =", "20"},
        {"1 ÷ 3 =", "0.3333"},
        {"0.1 + 0.2 =", "0.3"},
        {"5 + =", "10"},
        {"5 + -", "10"},
        {"12 =", "12"},
        {"50 %", "0.5"},
        {"±", "0"},
        {"7 ⌫", "0"},
        {"1.2.3", "1.23"},
        {"5 + . 5 =", "5.5"},
        {"0 7", "7"},
        {"2 = 3", "23"},          // the result is extended: "=" leaves startNew alone
        {"5 ± ± 3", "53"},        // "±" keeps the number being typed
        {"2 ÷ 3 = ±", "-0.6667"}, // a result can be negated
        {"0.00001 × 1 =", "0"},
        // Results past any whole type are written out, not cast.
        {twenty + " + " + twenty + " =", "200000000000000000000"},
        {huge + " × 10 =", "Error"},
        {huge + " × 10 = + 4 =", "4"}, // "Error" reads as 0 and nothing carries on
        {"0 - 0.00001 =", "0"},        // never "-0"
        {"5 ± × 0 =", "0"},
    };
    for (const Case& c : cases) {
        // A fresh state for each row, so no pending operator or total carries over from the row
        // before.
        CalculatorDialogState s;
        pressAll(s, c.keys);
        // The key text is cut because the rows built on huge run to more than 300 characters.
        EXPECT_EQ(s.display, c.display) << c.keys.left(60).toStdString();
    }
}

TEST(CalculatorState, StartNewAndAccumulator)
{
    CalculatorDialogState s;
    pressAll(s, "5 +");
    // The operator stored 5 as the total and set startNew, so the next digit replaces the display
    // instead of extending it.
    EXPECT_TRUE(s.startNew);
    EXPECT_EQ(s.accumulator, 5.0);
    // The percent key divides the typed number by 100 and takes no notice of the total: the
    // display becomes 0.5 and the following "=" gives 5 + 0.5 = 5.5, not 5 plus half of 5.
    pressAll(s, "50 %");
    EXPECT_FALSE(s.startNew) << "% leaves startNew";
    EXPECT_EQ(s.display, "0.5");
    pressAll(s, "=");
    EXPECT_EQ(s.display, "5.5");
    EXPECT_FALSE(s.pendingOp);
    EXPECT_FALSE(s.startNew) << "apply leaves startNew";
    pressAll(s, "= =");
    EXPECT_EQ(s.display, "5.5") << "= without an operator keeps the display";
    pressAll(s, "C");
    EXPECT_EQ(s.display, "0");
    EXPECT_FALSE(s.accumulator);
    EXPECT_TRUE(s.startNew);

    // Negative zero must lose its sign, and 1e21 must be written out in digits although it exceeds
    // the 64-bit integers.
    for (const auto& [value, text] : std::initializer_list<std::pair<double, const char*>>{
             {12, "12"}, {-3, "-3"}, {-0.0, "0"}, {2.5, "2.5"}, {1e21, "1000000000000000000000"}})
        EXPECT_EQ(CalculatorDialogState::fmt(value), text);
}

// Adds nothing to the shell fixture; it gives the tests below a suite name of their own.
class CalculatorScreen : public test::ShellFixture
{
};

TEST_F(CalculatorScreen, KeysDriveTheDisplayAndTheDialogHasNoCloseButton)
{
    startSignedIn();
    resizeWindow(1440, 900);
    ASSERT_TRUE(click(QStringLiteral("topBarCalculator")));
    auto* dialog = find<AppDialog>(QStringLiteral("calculatorDialog"));
    ASSERT_NE(dialog, nullptr);
    // With no close button, Escape is the way out that this test uses further down.
    EXPECT_EQ(dialog->closeButton(), nullptr);
    auto* calc = find<CalculatorDialog>(QStringLiteral("calculatorBody"));
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->width(), CalculatorDialog::kWidth);
    // The × label is more than one byte in UTF-8, hence the conversion. The keys give 20, as in
    // the state test.
    for (const char* label : {"2", "+", "3", "×", "4", "="})
        ASSERT_TRUE(test::click(calc->key(QString::fromUtf8(label))));
    EXPECT_EQ(calc->displayText(), "20");
    EXPECT_GE(calc->key("7")->height(), CalculatorDialog::kKeyHeight);
    EXPECT_EQ(calc->key("7")->width(), calc->key("×")->width());

    // Typing reaches no key; Escape closes, and a new opening starts afresh.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    settle();
    EXPECT_EQ(calc->displayText(), "20");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_TRUE(click(QStringLiteral("topBarCalculator")));
    // The body is looked up again because the earlier one belonged to the dialog that was closed.
    // A display of "0" instead of "20" shows that the new one has its own state.
    EXPECT_EQ(find<CalculatorDialog>(QStringLiteral("calculatorBody"))->displayText(), "0");
}

// Results too long for the display are drawn rounded in exponent form, whole from the
// first digit, while the state keeps the full number to go on with.
TEST_F(CalculatorScreen, LongResultsAreShownInExponentFormAndKeepTheirFullValue)
{
    startSignedIn();
    resizeWindow(1440, 900);
    ASSERT_TRUE(click(QStringLiteral("topBarCalculator")));
    auto* calc = find<CalculatorDialog>(QStringLiteral("calculatorBody"));
    ASSERT_NE(calc, nullptr);
    const QString nines(20, QLatin1Char('9'));
    const QString forty = QStringLiteral("1234567890123456789012345678901234567890");
    struct Case
    {
        QString keys;
        bool exponent;      // whether the display is too long to draw whole
        QString shownStart; // how the drawn text begins
    };
    // Twenty digits still fit and are drawn whole, while forty do not. In the third row the
    // subtraction comes first, so (5 - 1e20) × 1e20 gives about -1e40.
    const Case cases[] = {
        {nines + " × " + nines + " =", true, "1e+40"},
        {"1234567890123456789 × 1234567890123456789 × 100 =", true, "1.524157875e+38"},
        {"5 - " + nines + " × " + nines + " =", true, "-1e+40"},
        {forty, true, "1.23456789e+39"},
        {nines, false, nines},
        {"1 ÷ 3 =", false, "0.3333"},
    };
    for (const Case& c : cases) {
        // The same dialog serves all rows, so the previous total must be cleared first.
        ASSERT_TRUE(test::click(calc->key(QStringLiteral("C"))));
        for (const QString& key : c.keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool digits = key.front().isDigit();
            // Splitting at an empty string yields single characters with empty parts at both ends,
            // which are skipped. An operator is already one label.
            for (const QString& label : digits ? key.split(QString(), Qt::SkipEmptyParts) : QStringList{key})
                ASSERT_TRUE(test::click(calc->key(label))) << label.toStdString();
        }
        const QString shown = calc->shownText();
        SCOPED_TRACE(c.keys.toStdString() + " shows " + shown.toStdString());
        EXPECT_TRUE(shown.startsWith(c.shownStart));
        EXPECT_EQ(shown.contains(QLatin1Char('e')), c.exponent);
        // Rounded, not cut: the drawn number is the full one to ten digits.
        const double full = calc->displayText().toDouble();
        // A ratio is compared because the numbers reach 1e40. Rounding to ten significant digits
        // changes a value by at most 5e-10 of itself, which is inside the limit, while digits cut
        // from the end would change its size entirely. No row results in zero, so the division
        // holds.
        EXPECT_NEAR(shown.toDouble() / full, 1.0, 1e-9);
        if (!c.exponent) {
            EXPECT_EQ(shown, calc->displayText());
        }
    }

    // The running total goes on from the full value, not from the rounded one.
    ASSERT_TRUE(test::click(calc->key(QStringLiteral("C"))));
    for (const QString& key : (nines + " × " + nines + " - 1 =").split(QLatin1Char(' '))) {
        for (const QString& label :
             key.front().isDigit() ? key.split(QString(), Qt::SkipEmptyParts) : QStringList{key})
            ASSERT_TRUE(test::click(calc->key(label)));
    }
    ASSERT_TRUE(calc->state().accumulator);
    // Exact equality works because both sides do the same double arithmetic in the same order.
    // Near 1e40 neighbouring doubles lie far more than 1 apart, so the subtraction rounds away on
    // both sides.
    EXPECT_EQ(*calc->state().accumulator, 99999999999999999999.0 * 99999999999999999999.0 - 1);
    grab(QStringLiteral("calculator_long_result"));
}

// The second value is the number of significant digits. Eight digits round 1.23456789 up to
// 1.2345679, one digit turns 1500 into 2e+03, and trailing zeros are dropped even when ten digits
// are allowed. Text that is no number comes back unchanged.
TEST(CalculatorState, ExponentForm)
{
    for (const auto& [text, digits, form] : std::initializer_list<std::tuple<const char*, int, const char*>>{
             {"1234567890123456789012345678901234567890", 8, "1.2345679e+39"},
             {"-1000000000000000000000000000000000000000", 10, "-1e+39"},
             {"1500", 1, "2e+03"},
             {"Error", 4, "Error"}})
        EXPECT_EQ(CalculatorDialogState::exponentForm(QString::fromLatin1(text), digits), form) << text;
}

} // namespace
} // namespace rurevuru
