#include "theme/box_shadow_painter.h"

#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>
#include <vector>

namespace rurevuru {
namespace {

// One pass of a running-sum box blur over the rows (or columns) of an 8-bit mask.
void boxBlurPass(QImage& mask, int radius, bool horizontal)
{
    const int width = mask.width();
    const int height = mask.height();
    const int outer = horizontal ? height : width;
    const int inner = horizontal ? width : height;
    // One detach up front: asking the image for a writable row per pixel checked (and
    // could copy) the image every time.
    uchar* const bits = mask.bits();
    const qsizetype stride = mask.bytesPerLine();
    const qsizetype step = horizontal ? 1 : stride;
    std::vector<int> line(static_cast<size_t>(inner));
    const int span = 2 * radius + 1;
    for (int o = 0; o < outer; ++o) {
        uchar* const start = horizontal ? bits + o * stride : bits + o;
        for (int i = 0; i < inner; ++i)
            line[size_t(i)] = start[i * step];
        int sum = 0;
        for (int i = 0; i <= radius && i < inner; ++i)
            sum += line[size_t(i)];
        for (int i = 0; i < inner; ++i) {
            start[i * step] = uchar(sum / span);
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            sum -= (leaving >= 0) ? line[size_t(leaving)] : 0;
            sum += (entering < inner) ? line[size_t(entering)] : 0;
        }
    }
}

// The radius of each of the three box passes that approximate a Gaussian of sigma blur / 2.
int passRadiusFor(qreal blur)
{
    return qMax(0, int(std::lround(blur / 2.0 * 0.85)));
}

// The blurred mask of a rounded box, with room for the blur on every side.
QImage shadowMask(QSizeF boxSize, qreal radius, qreal blur)
{
    const int margin = int(std::ceil(blur));
    const QSize size(int(std::ceil(boxSize.width())) + 2 * margin,
                     int(std::ceil(boxSize.height())) + 2 * margin);
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), boxSize), radius, radius);
    }
    const int passRadius = passRadiusFor(blur);
    if (passRadius > 0) {
        for (int pass = 0; pass < 3; ++pass) {
            boxBlurPass(mask, passRadius, true);
            boxBlurPass(mask, passRadius, false);
        }
    }
    return mask;
}

QImage tintedShadow(QSizeF boxSize, qreal radius, const BoxShadow& shadow)
{
    const QString key = QStringLiteral("%1x%2/%3/%4/%5")
                            .arg(boxSize.width())
                            .arg(boxSize.height())
                            .arg(radius)
                            .arg(shadow.blur)
                            .arg(shadow.color.rgba(), 0, 16);
    static QCache<QString, QImage> cache(64 * 1024 * 1024 / 4);
    if (QImage* hit = cache.object(key))
        return *hit;
    const QImage mask = shadowMask(boxSize, radius, shadow.blur);
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(shadow.color);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, mask);
    }
    cache.insert(key, new QImage(image), int(image.sizeInBytes() / 4));
    return image;
}

// How far from the box's edge its shadow still changes along the edge: the rounded corner
// plus the blur's reach. Beyond it, every column (or row) of the shadow is the same.
int cornerZone(QSizeF boxSize, qreal radius, qreal blur)
{
    const qreal corner = qBound<qreal>(0, radius, qMin(boxSize.width(), boxSize.height()) / 2);
    return int(std::ceil(corner)) + 3 * passRadiusFor(blur) + 1;
}

// Draws the shadow of a box of whole-pixel size from the shadow of a small box with the
// same corners: its corners and edges as they are, its middle row and column stretched.
// The picture is the same as blurring the whole box, at a cost that does not grow with
// the box, so a first frame full of cards and panels blurs a few small masks only.
bool paintSliced(QPainter& painter, QPointF imageTopLeft, QSizeF boxSize, qreal radius,
                 const BoxShadow& shadow, const QRectF& covered)
{
    const int zone = cornerZone(boxSize, radius, shadow.blur);
    const int width = int(boxSize.width());
    const int height = int(boxSize.height());
    if (width != boxSize.width() || height != boxSize.height() || width < 2 * zone + 2 ||
        height < 2 * zone + 2)
        return false;
    const int small = 2 * zone + 1;
    const QImage image = tintedShadow(QSizeF(small, small), radius, shadow);
    const int margin = int(std::ceil(shadow.blur));
    const int edge = margin + zone;
    const int sourceLengths[3] = {edge, 1, edge};
    const int targetWidths[3] = {edge, width - 2 * zone, edge};
    const int targetHeights[3] = {edge, height - 2 * zone, edge};
    int sourceY = 0;
    qreal targetY = imageTopLeft.y();
    for (int row = 0; row < 3; ++row) {
        int sourceX = 0;
        qreal targetX = imageTopLeft.x();
        for (int column = 0; column < 3; ++column) {
            const QRectF target(targetX, targetY, targetWidths[column], targetHeights[row]);
            // The middle, one colour stretched over most of the box, is left out where the
            // box is drawn opaque over it: on a large card it cost as much as the card.
            if (row != 1 || column != 1 || !covered.contains(target))
                painter.drawImage(target, image,
                                  QRectF(sourceX, sourceY, sourceLengths[column], sourceLengths[row]));
            sourceX += sourceLengths[column];
            targetX += targetWidths[column];
        }
        sourceY += sourceLengths[row];
        targetY += targetHeights[row];
    }
    return true;
}

} // namespace

void BoxShadowPainter::paint(QPainter& painter, const QRectF& box, qreal radius,
                             const std::vector<BoxShadow>& shadows, bool opaqueBox)
{
    // What an opaque box drawn over its shadows hides of them: its inside, corners left out.
    const QRectF covered = opaqueBox ? box.adjusted(radius, radius, -radius, -radius) : QRectF();
    // Later shadows lie under earlier ones, as in a style sheet's list.
    for (auto it = shadows.rbegin(); it != shadows.rend(); ++it) {
        const BoxShadow& shadow = *it;
        if (shadow.color.alpha() == 0)
            continue;
        const QRectF spread = box.adjusted(-shadow.spread, -shadow.spread, shadow.spread, shadow.spread);
        const qreal margin = std::ceil(shadow.blur);
        const QPointF imageTopLeft = spread.topLeft() + shadow.offset - QPointF(margin, margin);
        if (!paintSliced(painter, imageTopLeft, spread.size(), radius + shadow.spread, shadow, covered))
            painter.drawImage(imageTopLeft, tintedShadow(spread.size(), radius + shadow.spread, shadow));
    }
}

QImage BoxShadowPainter::shadowImage(QSizeF boxSize, qreal radius, const BoxShadow& shadow)
{
    return tintedShadow(boxSize, radius, shadow);
}

QMarginsF BoxShadowPainter::shadowExtent(const std::vector<BoxShadow>& shadows)
{
    QMarginsF extent;
    for (const BoxShadow& shadow : shadows) {
        const qreal reach = std::ceil(shadow.blur) + shadow.spread;
        extent.setLeft(qMax(extent.left(), reach - shadow.offset.x()));
        extent.setRight(qMax(extent.right(), reach + shadow.offset.x()));
        extent.setTop(qMax(extent.top(), reach - shadow.offset.y()));
        extent.setBottom(qMax(extent.bottom(), reach + shadow.offset.y()));
    }
    return extent;
}

std::vector<BoxShadow> BoxShadowPainter::elevationShadows(qreal elevation, const QColor& color)
{
    if (elevation <= 0)
        return {};
    // A directional shadow below the surface and a soft ambient one around it.
    QColor key = color;
    key.setAlphaF(color.alphaF() * 0.55f);
    QColor ambient = color;
    ambient.setAlphaF(color.alphaF() * 0.3f);
    return {{key, QPointF(0, elevation / 2), elevation * 1.5, 0}, {ambient, QPointF(0, 0), elevation / 2, 0}};
}

QRectF roundedBoxPart(const QRectF& box, qreal radius, const QRect& painted, qreal reach)
{
    if (painted.isEmpty())
        return box;
    // Whole pixels, so that a cut box draws its straight edges as the whole one does.
    const int margin = int(std::ceil(radius + reach)) + 2;
    const QRectF around = QRectF(painted.adjusted(-margin, -margin, margin, margin));
    const QRectF part = box.intersected(around);
    return part.isEmpty() ? box : part;
}

namespace {

// Whether `box`, as the painter maps it, lies on whole device pixels and is wider and taller
// than two corner squares of `corner` pixels: the straight runs of an antialiased shape
// between its corners then cover whole pixels.
bool onWholePixels(const QPainter& painter, const QRectF& box, int corner)
{
    const QTransform& transform = painter.worldTransform();
    const qreal scale = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const auto whole = [](qreal v) { return v == std::round(v); };
    return transform.type() <= QTransform::TxTranslate && whole(transform.dx()) && whole(transform.dy()) &&
           whole(scale) && whole(box.x()) && whole(box.y()) && whole(box.width()) && whole(box.height()) &&
           !painter.hasClipping() && box.width() > 2 * corner && box.height() > 2 * corner;
}

// Paints the four corner squares of `box`, each `corner` pixels wide, as `shape` (drawn
// with the painter's pen and brush, given the box to draw in) paints them: each from the
// shape drawn in a box of two corners a side at that corner, clipped to its square. An
// antialiased shape costs work on every row it spans, clipped or not; a corner's pixels
// depend only on the corner's own curve, which the small box has at the same place.
template <typename Draw> void paintCorners(QPainter& painter, const QRect& box, int corner, Draw shape)
{
    const int side = 2 * corner;
    const QPoint origins[] = {
        box.topLeft(),
        QPoint(box.right() + 1 - side, box.top()),
        QPoint(box.left(), box.bottom() + 1 - side),
        QPoint(box.right() + 1 - side, box.bottom() + 1 - side),
    };
    const QRect squares[] = {
        QRect(box.left(), box.top(), corner, corner),
        QRect(box.right() - corner + 1, box.top(), corner, corner),
        QRect(box.left(), box.bottom() - corner + 1, corner, corner),
        QRect(box.right() - corner + 1, box.bottom() - corner + 1, corner, corner),
    };
    for (int i = 0; i < 4; ++i) {
        painter.setClipRect(squares[i]);
        shape(QRectF(QRect(origins[i], QSize(side, side))));
    }
    painter.setClipping(false);
}

} // namespace

void fillInBands(QPainter& painter, const QRect& rect, const QColor& colour)
{
    constexpr int kBand = 64;
    // Only the rows a paint can reach: a card as tall as a long list is painted a screen of it
    // at a time, and every band past the clip cost a fill all the same.
    QRect reach = rect;
    if (const QPaintEngine* engine = painter.paintEngine();
        engine != nullptr && !engine->systemClip().isEmpty()) {
        bool invertible = false;
        const QTransform toLogical = painter.deviceTransform().inverted(&invertible);
        if (invertible)
            reach &= toLogical.mapRect(QRectF(engine->systemClip().boundingRect()))
                         .toAlignedRect()
                         .adjusted(-1, -1, 1, 1);
    }
    if (painter.hasClipping())
        reach &= painter.clipBoundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int top = reach.top(); top <= reach.bottom(); top += kBand)
        painter.fillRect(QRect(reach.left(), top, reach.width(), qMin(kBand, reach.bottom() + 1 - top)),
                         colour);
}

void fillRoundedRect(QPainter& painter, const QRectF& box, qreal radius, const QColor& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const int corner = int(std::ceil(radius)) + 1;
    if (!onWholePixels(painter, box, corner)) {
        painter.drawRoundedRect(box, radius, radius);
        painter.restore();
        return;
    }
    const QRect whole = box.toRect();
    paintCorners(painter, whole, corner,
                 [&](const QRectF& small) { painter.drawRoundedRect(small, radius, radius); });
    // Between the corners every pixel is covered whole: plain fills, one pixel each.
    painter.fillRect(QRect(whole.left() + corner, whole.top(), whole.width() - 2 * corner, corner), fill);
    fillInBands(painter,
                QRect(whole.left(), whole.top() + corner, whole.width(), whole.height() - 2 * corner), fill);
    painter.fillRect(
        QRect(whole.left() + corner, whole.bottom() - corner + 1, whole.width() - 2 * corner, corner), fill);
    painter.restore();
}

void paintRoundedBox(QPainter& painter, const QRectF& box, qreal radius, const QColor& fill,
                     const QColor& border, qreal borderWidth)
{
    if (fill.alpha() > 0)
        fillRoundedRect(painter, box, radius, fill);
    if (border.alpha() <= 0 || borderWidth <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The border is a ring between the outer shape and the inset shape, so that a
    // see-through border colour is not drawn twice where the fill lies under it. The
    // even-odd rule leaves the inset shape out: a path subtraction cost more than the
    // drawing itself, and a page paints dozens of these boxes.
    const auto ring = [radius, borderWidth](const QRectF& outer) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addRoundedRect(outer, radius, radius);
        const qreal inner = qMax<qreal>(0, radius - borderWidth);
        path.addRoundedRect(outer.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth), inner,
                            inner);
        return path;
    };
    painter.setBrush(border);
    const int corner = int(std::ceil(qMax(radius, borderWidth))) + 1;
    if (borderWidth != std::round(borderWidth) || !onWholePixels(painter, box, corner)) {
        painter.drawPath(ring(box));
        painter.restore();
        return;
    }
    const QRect whole = box.toRect();
    paintCorners(painter, whole, corner, [&](const QRectF& small) { painter.drawPath(ring(small)); });
    painter.restore();
    // Its straight runs, between the corners, cover whole pixels.
    const int line = int(borderWidth);
    const int across = whole.width() - 2 * corner;
    const int down = whole.height() - 2 * corner;
    painter.fillRect(QRect(whole.left() + corner, whole.top(), across, line), border);
    painter.fillRect(QRect(whole.left() + corner, whole.bottom() - line + 1, across, line), border);
    fillInBands(painter, QRect(whole.left(), whole.top() + corner, line, down), border);
    fillInBands(painter, QRect(whole.right() - line + 1, whole.top() + corner, line, down), border);
}

QPixmap sharedPicture(const QString& key, const QSize& size, qreal ratio,
                      const std::function<void(QPainter&)>& draw)
{
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = QPixmap(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace rurevuru
