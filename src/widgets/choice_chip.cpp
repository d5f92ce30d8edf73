/*
 * Paints a checkable button whose look follows its checked, hovered, focused and enabled states. A
 * click emits the usual button signals but leaves the checked state alone, so the chip looks
 * chosen only after its owner calls setChecked().
 */
#include "widgets/choice_chip.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {

ChoiceChip::ChoiceChip(const QString& label, QWidget* parent) : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    // setChecked() has no effect on a button that is not checkable.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ChoiceChip::sizeHint() const
{
    const QFontMetricsF metrics(roleFont(TypeRole::Label));
    // A label 40.3 wide rounds up to 41 and gets 12 on both sides, giving 65.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * kPadX, kHeight};
}

QSize ChoiceChip::minimumSizeHint() const
{
    return sizeHint();
}

// The base class would toggle a checkable button here on each click.
void ChoiceChip::nextCheckState()
{
    // The owner sets the checked state from its own state after the click.
}

void ChoiceChip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChoiceChip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ChoiceChip::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool checked = isChecked();
    QColor fill = checked ? t.primary : t.card;
    if (!checked && m_hovered && isEnabled())
        fill = t.accent;
    QColor border = checked ? QColor(Qt::transparent) : t.border;
    // The ring colour replaces the border in both states, so a checked chip, otherwise without a
    // visible border, shows focus too.
    if (showsKeyboardFocus(this))
        border = t.ring;
    paintRoundedBox(painter, QRectF(rect()), kRadius, fill, border);
    painter.setFont(roleFont(TypeRole::Label));
    QColor text = checked ? t.primaryForeground : t.foreground;
    // Tested last, so disabled text is muted whether or not the chip is checked.
    if (!isEnabled())
        text = t.mutedForeground;
    painter.setPen(text);
    drawTextKept(painter, rect(), Qt::AlignCenter, this->text());
}

} // namespace rurevuru

#include "moc_choice_chip.cpp"
