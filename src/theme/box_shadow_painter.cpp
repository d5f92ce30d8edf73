#include "theme/box_shadow_painter.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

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
    std::vector<int> line(static_cast<size_t>(inner));
    const int span = 2 * radius + 1;
    for (int o = 0; o < outer; ++o) {
        for (int i = 0; i < inner; ++i)
            line[size_t(i)] = horizontal ? mask.scanLine(o)[i] : mask.scanLine(i)[o];
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < inner) ? line[size_t(i)] : 0;
        for (int i = 0; i < inner; ++i) {
            const uchar value = uchar(sum / span);
            if (horizontal)
                mask.scanLine(o)[i] = value;
            else
                mask.scanLine(i)[o] = value;
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            sum -= (leaving >= 0) ? line[size_t(leaving)] : 0;
            sum += (entering < inner) ? line[size_t(entering)] : 0;
        }
    }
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
    // Three box passes approximate a Gaussian of sigma blur / 2.
    const int passRadius = qMax(0, int(std::lround(blur / 2.0 * 0.85)));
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

} // namespace

void BoxShadowPainter::paint(QPainter& painter, const QRectF& box, qreal radius,
                             const std::vector<BoxShadow>& shadows)
{
    // Later shadows lie under earlier ones, as in a style sheet's list.
    for (auto it = shadows.rbegin(); it != shadows.rend(); ++it) {
        const BoxShadow& shadow = *it;
        if (shadow.color.alpha() == 0)
            continue;
        const QRectF spread = box.adjusted(-shadow.spread, -shadow.spread, shadow.spread, shadow.spread);
        const QImage image = tintedShadow(spread.size(), radius + shadow.spread, shadow);
        const qreal margin = std::ceil(shadow.blur);
        painter.drawImage(spread.topLeft() + shadow.offset - QPointF(margin, margin), image);
    }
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

void paintRoundedBox(QPainter& painter, const QRectF& box, qreal radius, const QColor& fill,
                     const QColor& border, qreal borderWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (fill.alpha() > 0) {
        painter.setBrush(fill);
        painter.drawRoundedRect(box, radius, radius);
    }
    if (border.alpha() > 0 && borderWidth > 0) {
        // The border is a ring between the outer shape and the inset shape, so that a
        // see-through border colour is not drawn twice where the fill lies under it.
        QPainterPath ring;
        ring.addRoundedRect(box, radius, radius);
        const qreal inner = qMax<qreal>(0, radius - borderWidth);
        QPainterPath hole;
        hole.addRoundedRect(box.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth), inner, inner);
        painter.setBrush(border);
        painter.drawPath(ring.subtracted(hole));
    }
    painter.restore();
}

} // namespace rurevuru
