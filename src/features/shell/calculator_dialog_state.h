#pragma once

#include <QString>
#include <optional>

namespace rurevuru {

// The calculator's working state. It evaluates strictly left to right as keys are
// pressed, on doubles, with no operator precedence.
class CalculatorDialogState
{
public:
    QString display = QStringLiteral("0");
    std::optional<double> accumulator;
    std::optional<QChar> pendingOp; // '+', '-', '*' or '/'
    bool startNew = true;

    // The display read as a number; 0 when it does not read as one ("-", ".", "Error").
    double displayedValue() const;

    void digit(int d);
    void point();
    void toggleSign();
    void percent();
    void backspace();
    void clear();
    void setOp(QChar op);
    void apply();

    // Whole numbers without a point, others with at most four decimals; "Error" for a
    // result that is not a finite number, and never "-0".
    static QString fmt(double value);
    // A displayed number rounded to `significant` digits in exponent form
    // ("1.2345678e+39"), trailing zeros of the mantissa dropped; the text itself when it
    // does not read as a number.
    static QString exponentForm(const QString& display, int significant);
};

} // namespace rurevuru
