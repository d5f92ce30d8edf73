#pragma once

#include "features/shell/calculator_dialog_state.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace rurevuru {

class AppDialog;
class CalculatorDisplay;

// The keypad calculator for quick sums at the table. It reads no keyboard: every input
// is one of its keys. Its state lives only as long as it does.
class CalculatorDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 280;
    static constexpr int kKeyHeight = 40;
    static constexpr int kKeyGap = 3;

    explicit CalculatorDialog(QWidget* parent = nullptr);

    const CalculatorDialogState& state() const { return m_state; }
    QString displayText() const { return m_state.display; }
    // The display as drawn: a number too long for it is rounded into exponent form.
    QString shownText() const;
    // The key showing this label ("7", "÷", "⌫").
    QAbstractButton* key(const QString& label) const;

private:
    void press(const QString& label);

    CalculatorDialogState m_state;
    CalculatorDisplay* m_display;
};

// Shows the calculator over the window of context, on the standard dimmed barrier; a
// click outside or Escape closes it. onClosed runs once it has closed, unless context is
// gone by then.
AppDialog* showCalculatorDialog(QWidget* context, std::function<void()> onClosed = {});

} // namespace rurevuru
