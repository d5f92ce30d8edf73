/*
 * Joins the layout, the canvas and the zoom viewer. An input is laid out into a scene that the
 * canvas keeps, and bounds, focus and hit tests all read it back from there. A tap runs the other
 * way, from a point to the front-most node under it and out as a signal with that node's id.
 */
#include "features/characters/guild/guild_map.h"

#include "features/characters/guild/guild_map_canvas.h"
#include "widgets/zoom_viewport.h"

namespace rurevuru::guild {

namespace {

ZoomViewportOptions mapOptions()
{
    ZoomViewportOptions options;
    options.minScale = GuildMap::kMinScale;
    options.maxScale = GuildMap::kMaxScale;
    options.step = GuildMap::kZoomStep;
    options.panMargin = GuildMap::kPanMargin;
    options.bleed = GuildMapCanvas::kBleed;
    options.controls = false;
    return options;
}

} // namespace

// Goes through the private constructor so that one canvas can be both handed to the base class and
// kept in m_canvas.
GuildMap::GuildMap(QWidget* parent) : GuildMap(new GuildMapCanvas, parent) {}

GuildMap::GuildMap(GuildMapCanvas* canvas, QWidget* parent)
    : ZoomableMap(canvas, mapOptions(), QStringLiteral("guild"), parent), m_canvas(canvas)
{
    fitView();
}

void GuildMap::setInput(const GuildMapInput& input)
{
    // Bounds and focus are read from the canvas's scene, so it is replaced before the base hears
    // of the change.
    m_canvas->setScene(layoutGuildMap(input));
    diagramChanged();
}

QRectF GuildMap::diagramBounds() const
{
    return sceneBounds(scene());
}

QRectF GuildMap::diagramFocus() const
{
    return focusOf(scene().nodes, [](const MapNode& node) { return guildNodeRect(node); });
}

const GuildMapScene& GuildMap::scene() const
{
    return m_canvas->scene();
}

void GuildMap::tapAt(const QPointF& point)
{
    const MapNode* node = nodeAt(scene(), point);
    if (!node)
        return;
    // Copied: a tap's answer lays out the scene the node lives in afresh.
    const MapTap tap = node->onTap;
    // The centre node carries Kind::none and matches neither branch, so tapping it emits nothing.
    if (tap.kind == MapTap::Kind::hub)
        emit hubTapped(tap.value);
    else if (tap.kind == MapTap::Kind::pick)
        emit optionToggled(tap.value);
}

} // namespace rurevuru::guild

#include "moc_guild_map.cpp"
