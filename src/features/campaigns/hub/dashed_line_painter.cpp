/*
 * Works out the dashes for a width and strokes them along the top edge.
 */
#include "features/campaigns/hub/dashed_line_painter.h"

#include <QPainter>

#include <algorithm>

namespace rurevuru {

QList<QLineF> DashedLinePainter::dashes(qreal width)
{
    QList<QLineF> lines;
    // A width of 20 gives 0 to 5, 9 to 14 and 18 to 20; zero or less gives none.
    for (qreal start = 0; start < width; start += 9)
        lines.append(QLineF(start, 0.5, std::min(start + 5, width), 0.5));
    return lines;
}

void DashedLinePainter::paint(QPainter& painter, const QSizeF& size) const
{
    painter.save();
    painter.setPen(QPen(color, 1));
    painter.drawLines(dashes(size.width()));
    painter.restore();
}

} // namespace rurevuru
