#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <memory>

class QPainter;

namespace rurevuru {

// The party's route over a map: a polyline through points given in percent of the canvas.
struct TravelRoutePainter
{
    // Shared so that "the same list" means the same object, as the repaint test wants.
    std::shared_ptr<const QList<QPointF>> points;
    QColor color;

    void paint(QPainter& painter, const QSizeF& size) const;
    // The list is not compared element by element: a new list object repaints.
    bool shouldRepaint(const TravelRoutePainter& old) const;
};

} // namespace rurevuru
