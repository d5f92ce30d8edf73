#include "features/contacts/favorite_star.h"

#include "theme/icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace rurevuru {

namespace {

// The icon font draws outlines only; a filled star is drawn as a path over the same box.
QPainterPath starPath(QPointF centre, qreal size)
{
    QPainterPath path;
    const qreal outer = size / 2.0;
    const qreal inner = outer * 0.42;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle) + 0.6);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

void FavoriteStar::paint(QPainter& painter, const QRectF& box, qreal size, bool filled, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (filled) {
        painter.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(color);
        painter.drawPath(starPath(box.center(), size - 2));
    } else {
        Icons::paint(painter, box, IconId("star"), color, size);
    }
    painter.restore();
}

QPixmap FavoriteStar::pixmap(int size, bool filled, const QColor& color, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, size, size), size, filled, color);
    return pixmap;
}

} // namespace rurevuru
