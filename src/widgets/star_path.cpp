/*
 * Builds a closed star outline by joining ten points that alternate between an outer and an inner
 * radius.
 */
#include "widgets/star_path.h"

#include <cmath>
#include <numbers>

namespace rurevuru {

QPainterPath starPath(QPointF centre, qreal size, qreal drop)
{
    QPainterPath path;
    const qreal outer = size / 2.0;
    const qreal inner = outer * 0.42;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        // Starts straight up, as y grows downwards, and steps 36 degrees: point 1 lies at -54
        // degrees.
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle) + drop);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace rurevuru
