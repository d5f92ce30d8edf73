#include "widgets/app_icon_button.h"

#include "theme/theme_controller.h"
#include "widgets/pin_toggle_button.h"

#include <QPainter>

namespace rurevuru {

AppIconButton::AppIconButton(IconId icon, const QString& tooltip, int size, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_size(size)
{
    setFixedSize(size, size);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void AppIconButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppIconButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AppIconButton::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = m_hovered || isDown();
    QColor fill = Qt::transparent;
    if (active)
        fill = tokens.accent;
    else if (showsKeyboardFocus(this))
        fill = withOpacity(tokens.ring, 0.35);
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    Icons::paint(painter, QRectF(rect()), m_icon, active ? tokens.accentForeground : tokens.foreground, 16);
}

} // namespace rurevuru
