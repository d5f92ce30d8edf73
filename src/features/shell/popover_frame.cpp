/*
 * Paints the fill, the border and then the dividers with one painter on the panel, so call it from
 * the panel's paintEvent.
 */
#include "features/shell/popover_frame.h"

#include "theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace rurevuru {

void paintPopoverFrame(QWidget* panel, qreal radius, const QList<QWidget*>& dividers)
{
    const AppTokens& tokens = tokensFor(panel);
    QPainter painter(panel);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel in, the one-pixel pen covers whole pixels instead of straddling two.
    path.addRoundedRect(QRectF(panel->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(path, tokens.popover);
    painter.setPen(QPen(tokens.border, 1));
    painter.drawPath(path);
    // geometry() is in the parent's coordinates, so the dividers must be direct children of the
    // panel.
    for (QWidget* divider : dividers)
        painter.fillRect(divider->geometry(), tokens.border);
}

} // namespace rurevuru
