/*
 * Draws the route as one antialiased line scaled to the given size, and draws nothing for a
 * missing list or fewer than two points.
 */
#include "features/campaigns/hub/travel/travel_route_painter.h"

#include "theme/app_tokens.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rurevuru {

void TravelRoutePainter::paint(QPainter& painter, const QSizeF& size) const
{
    if (!points || points->size() < 2)
        return;
    QPainterPath path;
    for (qsizetype i = 0; i < points->size(); ++i) {
        const QPointF& point = points->at(i);
        // On a canvas 800 wide, 25 % lands at x = 200. A value of 130 % is clamped to the right
        // edge, so the points stay on the canvas.
        const QPointF at(std::clamp(point.x() / 100.0, 0.0, 1.0) * size.width(),
                         std::clamp(point.y() / 100.0, 0.0, 1.0) * size.height());
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(color, 0.88), 1.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

bool TravelRoutePainter::shouldRepaint(const TravelRoutePainter& old) const
{
    return color != old.color || points != old.points;
}

} // namespace rurevuru
