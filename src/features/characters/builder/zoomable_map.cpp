/*
 * Joins a canvas, its viewer and two floating buttons, and leaves the diagram's extent and the
 * meaning of a tap to subclasses. Fitting hands the viewer callbacks instead of finished
 * rectangles, so bounds and focus are worked out when the viewer asks for them.
 */
#include "features/characters/builder/zoomable_map.h"

#include "features/characters/builder/zoom_fab.h"
#include "theme/spacing.h"
#include "widgets/zoom_viewport.h"

#include <QGraphicsView>
#include <QVBoxLayout>

namespace rurevuru::builder {

namespace {

constexpr int kHintWidth = 400;
constexpr int kHintHeight = 300;

} // namespace

ZoomableMap::ZoomableMap(QWidget* canvas, const ZoomViewportOptions& options, const QString& name,
                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name + QStringLiteral("Map"));
    m_viewport = new ZoomViewport(canvas, options);
    m_viewport->setObjectName(name + QStringLiteral("MapViewport"));
    m_viewport->setTapHandler([this](const QPointF& point) { tapAt(point); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewport);

    const double step = options.step;
    m_zoomIn = new ZoomFab(IconId("zoom-in"), QStringLiteral("Zoom in"), this);
    m_zoomIn->setObjectName(name + QStringLiteral("FabZoomIn"));
    m_zoomOut = new ZoomFab(IconId("zoom-out"), QStringLiteral("Zoom out"), this);
    m_zoomOut->setObjectName(name + QStringLiteral("FabZoomOut"));
    connect(m_zoomIn, &ZoomFab::clicked, this, [this, step] { m_viewport->zoomBy(step); });
    // The reciprocal undoes one zoom-in step: a step of 1.25 gives 0.8 here.
    connect(m_zoomOut, &ZoomFab::clicked, this, [this, step] { m_viewport->zoomBy(1 / step); });
    placeFabs();
}

QSize ZoomableMap::sizeHint() const
{
    return {kHintWidth, kHintHeight};
}

void ZoomableMap::fitView()
{
    m_viewport->fitReadable([this] { return diagramBounds(); }, kFitMargin, kReadableScale,
                            [this] { return diagramFocus(); });
}

QRectF ZoomableMap::focusOf(const std::vector<MapNode>& nodes,
                            const std::function<QRectF(const MapNode&)>& rectOf)
{
    // Starts null, and uniting with a null rectangle yields the other one, so the first match sets
    // the box; with no match the result stays null.
    QRectF focus;
    for (const MapNode& node : nodes) {
        const bool fanned = node.onTap.kind == MapTap::Kind::pick || node.onTap.kind == MapTap::Kind::subrace;
        // Hubs carry their count of options; the open one is drawn selected.
        const bool openHub = node.selected && node.sublabel.has_value();
        if (node.kind == QLatin1String("you") || fanned || openHub)
            focus |= rectOf(node);
    }
    return focus;
}

void ZoomableMap::diagramChanged()
{
    // Once the user has zoomed or panned, a new diagram leaves their view alone.
    if (!m_viewport->isFitted())
        return;
    const QRect view = m_viewport->view()->viewport()->rect();
    // The view's corners are mapped to canvas coordinates, the ones diagramBounds uses.
    const QRectF shown(m_viewport->contentPointAt(view.topLeft()),
                       m_viewport->contentPointAt(view.bottomRight()));
    if (!shown.contains(diagramBounds()))
        fitView();
}

void ZoomableMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFabs();
}

// The buttons are outside the layout, so each resize must place them again: zoom out at the
// bottom, zoom in above it, both raised over the viewer.
void ZoomableMap::placeFabs()
{
    const int left = space::lg;
    const int bottom = height() - space::lg;
    m_zoomOut->move(left, bottom - ZoomFab::kSize);
    m_zoomIn->move(left, bottom - 2 * ZoomFab::kSize - space::sm);
    m_zoomOut->raise();
    m_zoomIn->raise();
}

} // namespace rurevuru::builder

#include "moc_zoomable_map.cpp"
