/*
 * Draws the star straight onto a painter or, through the same paint, into a transparent pixmap, so
 * both forms look alike.
 */
#include "features/contacts/favorite_star.h"

#include "theme/icons.h"
#include "widgets/star_path.h"

#include <QPainter>

namespace rurevuru {

void FavoriteStar::paint(QPainter& painter, const QRectF& box, qreal size, bool filled, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (filled) {
        painter.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(color);
        // The pen is centred on the outline and adds 0.6 outside it, so the path is asked for 2
        // less than size.
        painter.drawPath(starPath(box.center(), size - 2, 0.6));
    } else {
        Icons::paint(painter, box, IconId("star"), color, size);
    }
    painter.restore();
}

QPixmap FavoriteStar::buttonPixmap(int size, bool filled, const QColor& color, qreal devicePixelRatio)
{
    QPixmap pixmap(Icons::buttonIconSize(size) * devicePixelRatio);
    // Set before painting so that the painter works in logical units: a size of 16 at ratio 2
    // covers 32 device pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, size, size), size, filled, color);
    return pixmap;
}

} // namespace rurevuru
