#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace rurevuru {

// The favourite star of the contacts page, filled or as the outline glyph, drawn where a
// button or a painted row needs it.
struct FavoriteStar
{
    // A star of `size` pixels centred in box.
    static void paint(QPainter& painter, const QRectF& box, qreal size, bool filled, const QColor& color);
    static QPixmap pixmap(int size, bool filled, const QColor& color, qreal devicePixelRatio);
};

} // namespace rurevuru
