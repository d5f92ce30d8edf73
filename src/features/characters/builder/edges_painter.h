#pragma once

#include "features/characters/builder/option_map_layout.h"

#include <QColor>

#include <vector>

class QPainter;

namespace rurevuru::builder {

// Draws the map's edges in list order: plain ones thin in the line colour, active ones a
// little wider in the active colour.
class EdgesPainter
{
public:
    static constexpr double kPlainWidth = 1.5;
    static constexpr double kActiveWidth = 2;
    static constexpr double kPlainOpacity = 0.85;
    static constexpr double kActiveOpacity = 0.75;

    EdgesPainter(std::vector<MapEdge> edges, QColor lineColor, QColor activeColor);

    const std::vector<MapEdge>& edges() const { return m_edges; }
    void paint(QPainter& painter) const;
    // Whether a painter with these edges and colours would draw something else.
    bool shouldRepaint(const EdgesPainter& old) const;

private:
    std::vector<MapEdge> m_edges;
    QColor m_lineColor;
    QColor m_activeColor;
};

} // namespace rurevuru::builder
