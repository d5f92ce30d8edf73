#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QSizeF>

class QPainter;

namespace rurevuru {

// A 1 px dashed rule: dashes 5 long with gaps of 4, the last one cut at the edge.
struct DashedLinePainter
{
    QColor color;

    static QList<QLineF> dashes(qreal width);
    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const DashedLinePainter& old) const { return color != old.color; }
};

} // namespace rurevuru
