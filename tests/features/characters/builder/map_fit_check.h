#pragma once

#include "features/characters/builder/map_node_painter.h"
#include "features/characters/builder/zoomable_map.h"
#include "widgets/zoom_viewport.h"

#include <QGraphicsView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rurevuru::test {

// An option map as it opens and after Reset view: the whole diagram where it reads whole at
// the readable scale (labels of 10 pixels); else at that scale or more, as wide as the view
// holds it (at 100 % at most), with the open hub and what fans from it in view where they
// fit, and the rest to pan to.
inline testing::AssertionResult fitsReadably(const builder::ZoomableMap* map)
{
    using builder::ZoomableMap;
    const ZoomViewport* viewport = map->viewport();
    const QRectF view = viewport->view()->viewport()->rect();
    const QRectF bounds = map->diagramBounds();
    const double margin = ZoomableMap::kFitMargin;
    const double across = (view.width() - 2 * margin) / bounds.width();
    const double whole = std::min({across, (view.height() - 2 * margin) / bounds.height(), 1.0});
    const bool readsWhole = whole >= ZoomableMap::kReadableScale;
    const double expected = readsWhole ? whole : std::max(ZoomableMap::kReadableScale, std::min(across, 1.0));
    const double scale = viewport->scale();
    if (std::abs(scale - expected) > 1e-3)
        return testing::AssertionFailure()
               << "shown at " << scale << " where " << expected << " was due, in a view of " << view.width()
               << "x" << view.height();
    if (scale * builder::MapNodePainter::kLabelPixels < 10 - 1e-6)
        return testing::AssertionFailure()
               << "labels of " << scale * builder::MapNodePainter::kLabelPixels << " px";
    const QRectF must = readsWhole ? bounds : map->diagramFocus();
    const QRectF drawn = viewport->transform().mapRect(must);
    const bool fits = must.width() * scale <= view.width() && must.height() * scale <= view.height();
    if (fits && !view.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
        return testing::AssertionFailure()
               << (readsWhole ? "the diagram" : "the open hub and its fan") << " drawn at " << drawn.x()
               << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height() << " in a view of "
               << view.width() << "x" << view.height();
    return testing::AssertionSuccess() << "shown at " << scale;
}

} // namespace rurevuru::test
