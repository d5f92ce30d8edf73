/*
 * Paints a box either directly or as three slices of a cached narrow picture: the left corner, a
 * stretched middle column and the right corner.
 */
#include "features/dashboard/card_picture.h"

#include "theme/box_shadow_painter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace rurevuru {

void paintCardPicture(QPainter& painter, const QSize& size, qreal radius, const QString& look,
                      const std::function<void(QPainter&, const QSizeF&)>& draw)
{
    // The corners' reach and one pixel more, as the rounded-box painters cut their corners.
    const int corner = int(std::ceil(radius)) + 1;
    // A radius of 14 gives a corner of 15 and a picture 31 wide: 15 for each side and 1 to
    // stretch.
    const int narrow = 2 * corner + 1;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // At a ratio such as 1.5 the slice edges could fall between device pixels, and a box no wider
    // than the picture has nothing to stretch. Both are drawn directly.
    if (size.width() <= narrow || size.height() <= 0 || ratio != std::round(ratio)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, QSizeF(size));
        painter.restore();
        return;
    }
    const QSize pictureSize(narrow, size.height());
    // The radius enters the key only through narrow, and 13.5 and 14 both give 31, so look has to
    // tell such boxes apart.
    const QString key =
        QStringLiteral("dash-card:%1x%2@%3:%4").arg(narrow).arg(size.height()).arg(ratio).arg(look);
    const QPixmap picture =
        sharedPicture(key, pictureSize, ratio, [&](QPainter& p) { draw(p, QSizeF(pictureSize)); });
    const int height = size.height();
    const int scale = int(ratio);
    painter.save();
    // Whole pixels onto whole pixels, the middle column repeated.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Source rectangles are in the picture's own pixels.
    painter.drawPixmap(QRect(0, 0, corner, height), picture, QRect(0, 0, corner * scale, height * scale));
    // With a corner of 15 at ratio 2, the source column starts at 30 and is 2 wide, and the right
    // corner starts at 32.
    painter.drawPixmap(QRect(corner, 0, size.width() - 2 * corner, height), picture,
                       QRect(corner * scale, 0, scale, height * scale));
    painter.drawPixmap(QRect(size.width() - corner, 0, corner, height), picture,
                       QRect((corner + 1) * scale, 0, corner * scale, height * scale));
    painter.restore();
}

} // namespace rurevuru
