/*
 * Holds the builder map's scene and paints it, edges beneath nodes. setScene() repaints only when
 * the new scene differs from the held one.
 */
#include "features/characters/builder/builder_map_canvas.h"

#include "features/characters/builder/edges_painter.h"
#include "features/characters/builder/map_node_painter.h"
#include "theme/app_tokens.h"
#include "theme/theme_controller.h"
#include "widgets/zoom_viewport.h"

#include <QPainter>

namespace rurevuru::builder {

namespace {

// Different lengths compare unequal. A node field missing from this list would change without
// causing a repaint.
bool sameNodes(const std::vector<MapNode>& a, const std::vector<MapNode>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MapNode& x, const MapNode& y) {
        return x.position == y.position && x.label == y.label && x.sublabel == y.sublabel &&
               x.kind == y.kind && x.selected == y.selected && x.wide == y.wide && x.onTap == y.onTap;
    });
}

} // namespace

BuilderMapCanvas::BuilderMapCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("builderMapCanvas"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // Room for the bleed on both sides of each axis; sizeHint() leaves it out.
    resize(kCanvasSize.toSize() + QSize(2 * int(kBleed), 2 * int(kBleed)));
}

QSize BuilderMapCanvas::sizeHint() const
{
    return kCanvasSize.toSize();
}

void BuilderMapCanvas::setScene(BuilderMapScene scene)
{
    // Compared before the move below, which replaces the old scene.
    const bool changed = scene.edges != m_scene.edges || !sameNodes(scene.nodes, m_scene.nodes);
    m_scene = std::move(scene);
    if (changed)
        updateInView(this);
}

void BuilderMapCanvas::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scene coordinates start inside the bleed: a node at (0, 0) is painted at (kBleed, kBleed).
    painter.translate(kBleed, kBleed);
    EdgesPainter(m_scene.edges, tokens.border, tokens.primary).paint(painter);
    for (const MapNode& node : m_scene.nodes)
        MapNodePainter::paint(painter, node, tokens);
}

} // namespace rurevuru::builder

#include "moc_builder_map_canvas.cpp"
