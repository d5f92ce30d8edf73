/*
 * Joins the map's layout, its canvas and the zooming viewer. setInput() turns input into a scene
 * that the canvas keeps; bounds, focus and taps are all read back from that one scene.
 */
#include "features/characters/builder/builder_map.h"

#include "features/characters/builder/builder_map_canvas.h"
#include "widgets/zoom_viewport.h"

namespace rurevuru::builder {

namespace {

ZoomViewportOptions mapOptions()
{
    ZoomViewportOptions options;
    options.minScale = BuilderMap::kMinScale;
    options.maxScale = BuilderMap::kMaxScale;
    options.step = BuilderMap::kZoomStep;
    options.panMargin = BuilderMap::kPanMargin;
    // The same margin by which the canvas enlarges itself and shifts its painting, so the two must
    // stay equal.
    options.bleed = BuilderMapCanvas::kBleed;
    options.controls = false;
    return options;
}

} // namespace

// Delegates so that the base class and m_canvas receive the same new canvas.
BuilderMap::BuilderMap(QWidget* parent) : BuilderMap(new BuilderMapCanvas, parent) {}

BuilderMap::BuilderMap(BuilderMapCanvas* canvas, QWidget* parent)
    : ZoomableMap(canvas, mapOptions(), QStringLiteral("builder"), parent), m_canvas(canvas)
{
    fitView();
}

void BuilderMap::setInput(const BuilderMapInput& input)
{
    // The scene must be in place before diagramChanged(), as the bounds and focus are computed
    // from it.
    m_canvas->setScene(layoutBuilderMap(input));
    diagramChanged();
}

QRectF BuilderMap::diagramBounds() const
{
    // Starts null, which uniting ignores; a scene without nodes returns it as it is.
    QRectF bounds;
    for (const MapNode& node : scene().nodes)
        bounds |= node.rect();
    return bounds;
}

QRectF BuilderMap::diagramFocus() const
{
    return focusOf(scene().nodes, [](const MapNode& node) { return node.rect(); });
}

const BuilderMapScene& BuilderMap::scene() const
{
    return m_canvas->scene();
}

void BuilderMap::tapAt(const QPointF& point)
{
    const MapNode* node = nodeAt(scene(), point);
    if (!node)
        return;
    // Copied: a tap's answer rebuilds the scene the node lives in.
    const MapTap tap = node->onTap;
    switch (tap.kind) {
    case MapTap::Kind::hub:
        emit hubTapped(tap.value);
        break;
    case MapTap::Kind::pick:
        emit optionPicked(tap.value);
        break;
    case MapTap::Kind::subrace:
        emit subraceTapped(tap.value);
        break;
    case MapTap::Kind::none:
        break;
    }
}

} // namespace rurevuru::builder

#include "moc_builder_map.cpp"
