#pragma once

#include "features/characters/builder/option_map_layout.h"

#include <QColor>

class QPainter;

namespace rurevuru {
struct AppTokens;
}

namespace rurevuru::builder {

// Draws MapNode boxes: a rounded box tinted by its kind, the label in bold and the sublabel
// muted under it, each on one line with an ellipsis.
class MapNodePainter
{
public:
    static constexpr double kRadius = 14;
    static constexpr int kPaddingX = 10;
    // The labels' sizes at 100 %: the centre node's, and every other node's.
    static constexpr int kYouLabelPixels = 14;
    static constexpr int kLabelPixels = 12;

    // The border colour: primary for the "you" node and a selected one, else the kind's
    // own colour taken at 55 %, the border token for a kind without one.
    static QColor stroke(const QString& kind, bool selected, const AppTokens& tokens);
    static void paint(QPainter& painter, const MapNode& node, const AppTokens& tokens);
    // The same box for a map with sizes and kind colours of its own: drawn in box, with
    // border as its outline.
    static void paint(QPainter& painter, const MapNode& node, const QRectF& box, const QColor& border,
                      const AppTokens& tokens);
};

} // namespace rurevuru::builder
