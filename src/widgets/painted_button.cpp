#include "widgets/painted_button.h"

#include "theme/app_tokens.h"
#include "widgets/pin_toggle_button.h"

#include <QPainter>

namespace rurevuru {

void PaintedButton::paintFill(QPainter& painter, const AppTokens& tokens, bool active) const
{
    QColor fill = Qt::transparent;
    if (!isEnabled())
        return;
    if (active)
        fill = tokens.accent;
    else if (showsKeyboardFocus(this))
        fill = withOpacity(tokens.ring, 0.35);
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
}

QColor PaintedButton::glyphColor(const QColor& resting) const
{
    return isEnabled() ? resting : withOpacity(resting, resting.alphaF() * kDisabledOpacity);
}

void PaintedButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PaintedButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace rurevuru

#include "moc_painted_button.cpp"
