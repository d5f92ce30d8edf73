#include "features/shell/calculator_dialog.h"

#include "theme/kept_text.h"
#include "theme/spacing.h"
#include "theme/tabular_text.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <utility>

namespace rurevuru {

// The number, right-aligned in tabular figures. A number too long for the box is drawn
// smaller, and one too long even at the smallest size is rounded into exponent form, so
// its leading digits are never cut off. Only the drawing is shortened: the state keeps
// every digit.
class CalculatorDisplay : public QWidget
{
public:
    // The display is sized to what it shows, shrinking a long number to fit: no text role
    // holds a size that changes with the text.
    static constexpr qreal kFontSize = 28;
    static constexpr qreal kSmallestFontSize = 16;

    explicit CalculatorDisplay(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("calculatorDisplay"));
        setFixedHeight(40);
    }

    void setText(const QString& text)
    {
        m_text = text;
        update();
    }

    // What is drawn for the text at a width, and at which size.
    static std::pair<QString, QFont> fitted(const QString& text, qreal width)
    {
        if (const std::optional<QFont> font = shrunk(text, width))
            return {text, *font};
        // Ten significant digits read at a glance and still tell two totals apart.
        for (int digits = 10; digits > 1; --digits) {
            const QString shorter = CalculatorDialogState::exponentForm(text, digits);
            if (const std::optional<QFont> font = shrunk(shorter, width))
                return {shorter, *font};
        }
        // The display's own sizes: it shrinks with the number's length, which no text role does.
        return {CalculatorDialogState::exponentForm(text, 1), appFont(kSmallestFontSize, 600)};
    }

    QString shownText() const { return fitted(m_text, width()).first; }

private:
    // The largest size, not below the smallest, at which the text fits the width.
    static std::optional<QFont> shrunk(const QString& text, qreal width)
    {
        // The display's own sizes: it shrinks with the number's length, which no text role does.
        const qreal natural = tabularTextWidth(appFont(kFontSize, 600), text);
        if (natural <= width || natural <= 0)
            return appFont(kFontSize, 600);
        // Glyph widths do not scale exactly with the size: step down until it truly fits.
        for (qreal size = std::floor(2 * kFontSize * width / natural) / 2; size >= kSmallestFontSize;
             size -= 0.5) {
            QFont font = appFont(size, 600);
            if (tabularTextWidth(font, text) <= width)
                return font;
        }
        return std::nullopt;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(tokensFor(this).popoverForeground);
        const auto [text, font] = fitted(m_text, width());
        paintTabularText(painter, font, QRectF(rect()), text, Qt::AlignRight);
    }

private:
    QString m_text;
};

namespace {

// A filled key: operators in the primary colours, the rest in the secondary ones.
class CalculatorKey : public QAbstractButton
{
public:
    CalculatorKey(const QString& label, bool op, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_op(op)
    {
        setText(label);
        setObjectName(QStringLiteral("calculatorKey"));
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(CalculatorDialog::kKeyHeight);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {56, CalculatorDialog::kKeyHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_op ? tokens.primary : tokens.secondary;
        if (isDown())
            fill = fill.darker(115);
        else if (underMouse())
            fill.setAlphaF(fill.alphaF() * 0.9);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, fill);
        painter.setPen(m_op ? tokens.primaryForeground : tokens.secondaryForeground);
        painter.setFont(roleFont(TypeRole::Title));
        drawTextKept(painter, rect(), Qt::AlignCenter, text());
    }

private:
    bool m_op;
};

const char* const kRows[5][4] = {
    {"C", "⌫", "%", "÷"}, {"7", "8", "9", "×"}, {"4", "5", "6", "-"},
    {"1", "2", "3", "+"}, {"±", "0", ".", "="},
};

bool isOperatorKey(const QString& label)
{
    return label == QStringLiteral("÷") || label == QStringLiteral("×") || label == QLatin1String("-") ||
           label == QLatin1String("+") || label == QLatin1String("=");
}

} // namespace

CalculatorDialog::CalculatorDialog(QWidget* parent) : QWidget(parent), m_display(new CalculatorDisplay)
{
    setObjectName(QStringLiteral("calculatorBody"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line =
        new TextLabel(QStringLiteral("Quick math for the table — loot splits, HP, distances, and more."),
                      TextRole::BodySmall);
    line->setObjectName(QStringLiteral("calculatorLine"));
    line->setWordWrap(true);
    line->setFixedHeight(line->heightForWidth(kWidth));
    column->addWidget(line);
    column->addSpacing(space::lg);
    column->addWidget(m_display);
    column->addSpacing(space::md);

    // Each key has 3 of space around it; the outer keys' space lies inside the keypad.
    auto* keypad = new QGridLayout;
    keypad->setContentsMargins(kKeyGap, kKeyGap, kKeyGap, kKeyGap);
    keypad->setSpacing(2 * kKeyGap);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 4; ++col) {
            const QString label = QString::fromUtf8(kRows[row][col]);
            auto* key = new CalculatorKey(label, isOperatorKey(label));
            connect(key, &QAbstractButton::clicked, this, [this, label] { press(label); });
            keypad->addWidget(key, row, col);
        }
    }
    for (int col = 0; col < 4; ++col)
        keypad->setColumnStretch(col, 1);
    column->addLayout(keypad);
    m_display->setText(m_state.display);
}

QString CalculatorDialog::shownText() const
{
    return m_display->shownText();
}

QAbstractButton* CalculatorDialog::key(const QString& label) const
{
    for (QAbstractButton* button : findChildren<QAbstractButton*>(QStringLiteral("calculatorKey")))
        if (button->text() == label)
            return button;
    return nullptr;
}

void CalculatorDialog::press(const QString& label)
{
    if (label.size() == 1 && label[0].isDigit())
        m_state.digit(label[0].digitValue());
    else if (label == QLatin1String("."))
        m_state.point();
    else if (label == QStringLiteral("±"))
        m_state.toggleSign();
    else if (label == QLatin1String("%"))
        m_state.percent();
    else if (label == QStringLiteral("⌫"))
        m_state.backspace();
    else if (label == QLatin1String("C"))
        m_state.clear();
    else if (label == QStringLiteral("÷"))
        m_state.setOp(QLatin1Char('/'));
    else if (label == QStringLiteral("×"))
        m_state.setOp(QLatin1Char('*'));
    else if (label == QLatin1String("-") || label == QLatin1String("+"))
        m_state.setOp(label[0]);
    else if (label == QLatin1String("="))
        m_state.apply();
    m_display->setText(m_state.display);
}

AppDialog* showCalculatorDialog(QWidget* context, std::function<void()> onClosed)
{
    AppDialog::Options options;
    options.closeButton = false;
    auto* dialog = new AppDialog(QStringLiteral("Calculator"), new CalculatorDialog,
                                 CalculatorDialog::kWidth + 2 * AppDialog::kPadding, true, options);
    dialog->setObjectName(QStringLiteral("calculatorDialog"));
    QPointer<QWidget> guard(context);
    QObject::connect(dialog, &AppDialog::finished, context, [guard, onClosed = std::move(onClosed)](bool) {
        if (guard && onClosed)
            onClosed();
    });
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru

#include "moc_calculator_dialog.cpp"
