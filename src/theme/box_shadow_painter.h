#pragma once

#include "theme/app_tokens.h"

#include <QImage>
#include <QPixmap>
#include <QMarginsF>
#include <QRectF>

#include <functional>
#include <vector>

class QPainter;

namespace rurevuru {

// Paints CSS-like box shadows under a rounded box. Widgets cannot draw outside their own
// rectangle, so a component with a shadow keeps shadowExtent() free around its box.
class BoxShadowPainter
{
public:
    // `opaqueBox`: the box is then drawn opaque over its shadows, which leaves out what it hides.
    static void paint(QPainter& painter, const QRectF& box, qreal radius,
                      const std::vector<BoxShadow>& shadows, bool opaqueBox = false);

    // One shadow of a box of this size, blurred whole: the image paint() gives for it,
    // with ceil(blur) of room on every side.
    static QImage shadowImage(QSizeF boxSize, qreal radius, const BoxShadow& shadow);

    // How far the shadows reach beyond the box on each side.
    static QMarginsF shadowExtent(const std::vector<BoxShadow>& shadows);

    // A material-like shadow for an elevation (dialogs 12, menus 6) in the given colour.
    static std::vector<BoxShadow> elevationShadows(qreal elevation, const QColor& color);
};

// A picture many widgets of one look share (a card's box, a board cell's face): drawn once,
// anti-aliased on a transparent ground of `size` at `ratio`, and kept in the application's
// pixmap cache under `key`, which names everything the drawing depends on.
QPixmap sharedPicture(const QString& key, const QSize& size, qreal ratio,
                      const std::function<void(QPainter&)>& draw);

// The part of a rounded box worth drawing when only `painted` shows of it (a card as tall as
// a long list, mostly scrolled away): the box cut `reach` plus its radius beyond `painted`, so
// that the cut's own corners, border and shadow (which reaches `reach`) all fall outside what
// shows. The box itself when `painted` is empty or the cut would leave all of it.
QRectF roundedBoxPart(const QRectF& box, qreal radius, const QRect& painted, qreal reach = 0);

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
