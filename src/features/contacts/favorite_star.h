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
    // A button's icon: the star of `size` pixels with the design system's gap before the
    // label after it, as every other labelled button has.
    static QPixmap buttonPixmap(int size, bool filled, const QColor& color, qreal devicePixelRatio);
};

} // namespace rurevuru
