/*
 * Keeps a calculator's display as text and edits it key by key, reading it as a double when an
 * operator, percent or evaluation needs a number. setOp() first folds the display into the
 * accumulator through apply(), then stores the new operator and marks the next digit as the start
 * of a fresh operand. A computed result goes to the display rounded by fmt(), while the
 * accumulator keeps it unrounded.
 */
#include "features/shell/calculator_dialog_state.h"

#include <algorithm>
#include <cmath>

namespace rurevuru {
namespace {

// Formatting a tiny negative such as -0.00001 to four decimals and stripping the zeros leaves
// "-0", which this turns into "0".
QString withoutNegativeZero(QString text)
{
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

double CalculatorDialogState::displayedValue() const
{
    bool ok = false;
    const double value = display.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

void CalculatorDialogState::digit(int d)
{
    const QString text = QString::number(d);
    // A lone "0" is replaced rather than extended, so 0 then 7 gives "7" and not "07".
    if (startNew || display == QLatin1String("0"))
        display = text;
    else
        display += text;
    startNew = false;
}

void CalculatorDialogState::point()
{
    if (startNew) {
        display = QStringLiteral("0.");
        startNew = false;
    } else if (!display.contains(QLatin1Char('.'))) {
        display += QLatin1Char('.');
    }
}

void CalculatorDialogState::toggleSign()
{
    // The sign is edited as text, so a half-typed "12." keeps its point.
    if (display.startsWith(QLatin1Char('-')))
        display.remove(0, 1);
    else if (display != QLatin1String("0"))
        display.prepend(QLatin1Char('-'));
}

void CalculatorDialogState::percent()
{
    display = fmt(displayedValue() / 100);
}

void CalculatorDialogState::backspace()
{
    // Deleting the digit of "-5" leaves "-", which displayedValue() reads as 0.
    if (display.size() > 1)
        display.chop(1);
    else
        display = QStringLiteral("0");
}

void CalculatorDialogState::clear()
{
    *this = CalculatorDialogState();
}

void CalculatorDialogState::setOp(QChar op)
{
    // Must run before the new operator is stored: it uses the previous one and then resets
    // pendingOp. For 2 + 3 *, the 5 is computed here, before '*' is set.
    apply();
    pendingOp = op;
    startNew = true;
}

void CalculatorDialogState::apply()
{
    const double v = displayedValue();
    // With no complete left side and operator, the displayed number simply becomes the left
    // operand.
    if (!accumulator || !pendingOp) {
        accumulator = v;
        return;
    }
    const double a = *accumulator;
    double result = a;
    switch (pendingOp->unicode()) {
    case '+':
        result = a + v;
        break;
    case '-':
        result = a - v;
        break;
    case '*':
        result = a * v;
        break;
    case '/':
        // Dividing by zero keeps the left operand, so 8 / 0 shows 8.
        result = v == 0 ? a : a / v;
        break;
    default:
        break;
    }
    display = fmt(result);
    // An overflowed result is shown as "Error" and not carried on, so the next keys start
    // from a clean slate instead of from infinity.
    accumulator = std::isfinite(result) ? std::optional<double>(result) : std::nullopt;
    pendingOp.reset();
}

QString CalculatorDialogState::fmt(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("Error");
    if (value == std::round(value))
        return withoutNegativeZero(QString::number(value, 'f', 0));
    // 2.5 becomes "2.5000" and is stripped to "2.5"; 0.00001 becomes "0.0000", then "0.", then
    // "0".
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return withoutNegativeZero(text);
}

QString CalculatorDialogState::exponentForm(const QString& display, int significant)
{
    bool ok = false;
    const double value = display.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return display;
    // In 'e' format the precision counts digits after the point, hence one less than significant.
    // With 3 digits, 1200 gives "1.20e+03", and the stripped mantissa makes it "1.2e+03".
    QString text = QString::number(value, 'e', std::max(0, significant - 1));
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    if (mantissa.contains(QLatin1Char('.'))) {
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
    }
    return mantissa + text.mid(e);
}

} // namespace rurevuru
