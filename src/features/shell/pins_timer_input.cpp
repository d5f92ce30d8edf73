#include "features/shell/pins_timer_input.h"

#include "theme/spacing.h"
#include "theme/tabular_text.h"
#include "theme/theme_controller.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace rurevuru {
namespace {

// The time field: while the user is not typing in it, the counting digits are drawn with
// equal widths so that the time does not jitter as it counts.
class TimerField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // A click into the field selects the time, so typing replaces it as a tab into it does;
    // the press that gave the focus would otherwise drop the selection for a caret.
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        m_selectOnPress = event->reason() == Qt::MouseFocusReason;
        selectAll();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        QLineEdit::mousePressEvent(event);
        if (m_selectOnPress && event->button() == Qt::LeftButton)
            selectAll();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Until the button is let go, the selection made by the focusing press stays whole.
        if (!m_selectOnPress)
            QLineEdit::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLineEdit::mouseReleaseEvent(event);
        m_selectOnPress = false;
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (hasFocus() || text().isEmpty()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(palette().color(QPalette::Text));
        paintTabularText(painter, font(), QRectF(contentsRect()), text(), Qt::AlignHCenter);
    }

private:
    bool m_selectOnPress = false;
};

} // namespace

PinsTimerInput::PinsTimerInput(std::function<void(const QString&)> onCommit, std::function<void()> onFocus,
                               QWidget* parent)
    : QWidget(parent), m_onCommit(std::move(onCommit)), m_onFocus(std::move(onFocus)), m_field(new TimerField)
{
    setObjectName(QStringLiteral("pinsTimerInput"));
    m_field->setObjectName(QStringLiteral("pinsTimerField"));
    m_field->setProperty("variant", QStringLiteral("timer"));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setPlaceholderText(QStringLiteral("00:00"));
    m_field->setInputMethodHints(Qt::ImhPreferNumbers);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::returnPressed, m_field, [this] { m_field->clearFocus(); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(space::md, space::xs, space::md, space::xs);
    layout->addWidget(m_field);
    setFixedHeight(48);
}

void PinsTimerInput::setText(const QString& text)
{
    m_text = text;
    if (m_committing)
        m_textDuringCommit = true;
    if (m_editing)
        return;
    if (m_field->text() != text)
        m_field->setText(text);
}

bool PinsTimerInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn)
        focusGained();
    else if (watched == m_field && event->type() == QEvent::FocusOut)
        focusLost();
    return QWidget::eventFilter(watched, event);
}

void PinsTimerInput::focusGained()
{
    m_editing = true;
    update();
    if (m_onFocus)
        m_onFocus();
}

void PinsTimerInput::focusLost()
{
    QPointer<PinsTimerInput> self(this);
    m_committing = true;
    m_textDuringCommit = false;
    if (m_onCommit)
        m_onCommit(m_field->text());
    if (!self)
        return;
    m_committing = false;
    m_editing = false;
    update();
    // What the commit brought is shown now; text that changed nothing stays until the next display.
    if (m_textDuringCommit && m_field->text() != m_text)
        m_field->setText(m_text);
}

void PinsTimerInput::paintEvent(QPaintEvent*)
{
    if (!m_field->hasFocus())
        return;
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(lerpColor(tokens.primary, tokens.sidebarBorder, 0.55), 1));
    painter.setBrush(tokens.sidebarAccent);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace rurevuru

#include "moc_pins_timer_input.cpp"
