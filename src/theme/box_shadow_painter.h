#pragma once

#include "theme/app_tokens.h"

#include <QImage>
#include <QMarginsF>
#include <QRectF>

#include <vector>

class QPainter;

namespace rurevuru {

// Paints CSS-like box shadows under a rounded box. Widgets cannot draw outside their own
// rectangle, so a component with a shadow keeps shadowExtent() free around its box.
class BoxShadowPainter
{
public:
    static void paint(QPainter& painter, const QRectF& box, qreal radius,
                      const std::vector<BoxShadow>& shadows);

    // One shadow of a box of this size, blurred whole: the image paint() gives for it,
    // with ceil(blur) of room on every side.
    static QImage shadowImage(QSizeF boxSize, qreal radius, const BoxShadow& shadow);

    // How far the shadows reach beyond the box on each side.
    static QMarginsF shadowExtent(const std::vector<BoxShadow>& shadows);

    // A material-like shadow for an elevation (dialogs 12, menus 6) in the given colour.
    static std::vector<BoxShadow> elevationShadows(qreal elevation, const QColor& color);
};

// Fills a rounded box and draws its border inside the box's edge (no border when the
// colour is fully transparent).
void paintRoundedBox(QPainter& painter, const QRectF& box, qreal radius, const QColor& fill,
                     const QColor& border, qreal borderWidth = 1.0);

// Fills the antialiased rounded rectangle `box` in `fill` (the painter's pen and brush are
// left as they were): pixel for pixel what drawRoundedRect fills, for a fraction of the
// work on a large box.
void fillRoundedRect(QPainter& painter, const QRectF& box, qreal radius, const QColor& fill);

// Fills `rect` plainly, in bands of a few dozen rows: painting where the clip is not one
// rectangle, Qt hands a fill of a hundred rows and more to its thread pool in pieces, and
// waking the pool's threads cost the interface thread more than filling the rows itself.
void fillInBands(QPainter& painter, const QRect& rect, const QColor& colour);

} // namespace rurevuru
