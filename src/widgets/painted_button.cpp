#include "widgets/painted_button.h"

#include "theme/app_tokens.h"
#include "theme/focus_ring.h"
#include "widgets/pointer_left.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace rurevuru {

namespace {

bool inScene(const QWidget* button)
{
    for (const QWidget* widget = button; widget != nullptr; widget = widget->parentWidget()) {
        if (widget->graphicsProxyWidget() != nullptr)
            return true;
    }
    return false;
}

} // namespace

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
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void PaintedButton::leaveEvent(QEvent* event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void PaintedButton::hideEvent(QHideEvent* event)
{
    setHovered(false);
    QAbstractButton::hideEvent(event);
}

void PaintedButton::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    // No leave comes when something opens over the button (a drawer, a dialog) and the
    // pointer goes on over that: while hovered, every move of the pointer is checked. A
    // button inside a graphics scene is left to its scene, which hands on every leave.
    if (hovered && !inScene(this))
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    update();
}

bool PaintedButton::eventFilter(QObject* watched, QEvent* event)
{
    if (m_hovered && pointerLeft(*this, watched, event))
        setHovered(false);
    return QAbstractButton::eventFilter(watched, event);
}

} // namespace rurevuru

#include "moc_painted_button.cpp"
