/*
 * Draws a widget's rounded, bordered box by way of a picture requested under a text key, so
 * widgets alike in size, pixel ratio, radius and colours ask for the same one.
 */
#include "theme/kept_box.h"

#include "theme/box_shadow_painter.h"

#include <QPainter>
#include <QWidget>

namespace rurevuru {

QPixmap keptBox(const QWidget* widget, qreal radius, const QColor& fill, const QColor& border)
{
    const qreal ratio = widget->devicePixelRatioF();
    // Any new input to the drawing must join this key; 200x40 at ratio 2, radius 8, opaque white
    // fill, black border gives "sheetBox/200x40@2/8/ffffffff/ff000000", alpha first.
    const QString key = QStringLiteral("sheetBox/%1x%2@%3/%4/%5/%6")
                            .arg(widget->width())
                            .arg(widget->height())
                            .arg(ratio)
                            .arg(radius)
                            .arg(fill.rgba(), 0, 16)
                            .arg(border.rgba(), 0, 16);
    return sharedPicture(key, widget->size(), ratio, [&](QPainter& painter) {
        paintRoundedBox(painter, QRectF(widget->rect()), radius, fill, border);
    });
}

} // namespace rurevuru
