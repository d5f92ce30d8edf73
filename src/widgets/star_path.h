#pragma once

#include <QPainterPath>
#include <QPointF>

namespace rurevuru {

// A five-pointed star filling a square of the given size around the centre, moved down by
// drop so that it sits on the same line as the icon font's outlined star. The icon font
// draws outlines only; a filled star is drawn as this path over the same box.
QPainterPath starPath(QPointF centre, qreal size, qreal drop = 0.8);

} // namespace rurevuru
