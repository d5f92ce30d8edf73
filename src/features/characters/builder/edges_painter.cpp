/*
 * Strokes each map edge as a straight line with one of two pens picked by its active flag, and
 * compares two painters field by field to tell whether a redraw would differ.
 */
#include "features/characters/builder/edges_painter.h"

#include "theme/app_tokens.h"

#include <QPainter>

namespace rurevuru::builder {

EdgesPainter::EdgesPainter(std::vector<MapEdge> edges, QColor lineColor, QColor activeColor)
    : m_edges(std::move(edges)), m_lineColor(std::move(lineColor)), m_activeColor(std::move(activeColor))
{}

void EdgesPainter::paint(QPainter& painter) const
{
    // The opacity multiplies the colour's own alpha, so a line colour at alpha 0.5 is drawn at 0.5
    // × 0.85 = 0.425.
    const QPen plain(withOpacity(m_lineColor, m_lineColor.alphaF() * kPlainOpacity), kPlainWidth);
    const QPen active(withOpacity(m_activeColor, m_activeColor.alphaF() * kActiveOpacity), kActiveWidth);
    for (const MapEdge& edge : m_edges) {
        painter.setPen(edge.active ? active : plain);
        painter.drawLine(edge.a, edge.b);
    }
}

bool EdgesPainter::shouldRepaint(const EdgesPainter& old) const
{
    return m_edges != old.m_edges || m_lineColor != old.m_lineColor || m_activeColor != old.m_activeColor;
}

} // namespace rurevuru::builder
