/*
 * Paints a fixed-size rounded button whose fill and glyph switch together to the accent pair while
 * it is active. The tooltip doubles as the accessible name, because the button shows no text.
 */
#include "features/characters/builder/zoom_fab.h"

#include "theme/app_tokens.h"
#include "theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

namespace rurevuru::builder {

ZoomFab::ZoomFab(IconId icon, const QString& tooltip, QWidget* parent) : PaintedButton(parent), m_icon(icon)
{
    setFixedSize(kSize, kSize);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
}

void ZoomFab::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-pixel inset keeps the 1-pixel border sharp and within the widget's edges.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(box, isActive() ? tokens.accent : tokens.card);
    painter.setPen(QPen(tokens.border, 1));
    painter.drawPath(box);
    Icons::paint(painter, QRectF(rect()), m_icon,
                 glyphColor(isActive() ? tokens.accentForeground : tokens.foreground), kGlyph);
}

} // namespace rurevuru::builder

#include "moc_zoom_fab.cpp"
