/*
 * Paints a fixed-size square button from its icon, its glyph size and the active state, with fill
 * and glyph colour coming from the painted button base.
 */
#include "widgets/app_icon_button.h"

#include "theme/theme_controller.h"

#include <QPainter>

namespace rurevuru {

AppIconButton::AppIconButton(IconId icon, const QString& tooltip, int size, QWidget* parent)
    : PaintedButton(parent), m_icon(icon), m_size(size)
{
    setFixedSize(size, size);
    setToolTip(tooltip);
    // The button shows no text, so the tooltip also serves as its name for screen readers.
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void AppIconButton::setIcon(IconId icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void AppIconButton::setGlyphSize(int size)
{
    m_glyphSize = size;
    update();
}

void AppIconButton::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = isActive();
    paintFill(painter, tokens, active);
    Icons::paint(painter, QRectF(rect()), m_icon,
                 glyphColor(active ? tokens.accentForeground : tokens.foreground), m_glyphSize);
}

} // namespace rurevuru

#include "moc_app_icon_button.cpp"
