#include "features/characters/builder/builder_map.h"

#include "features/characters/builder/builder_map_canvas.h"
#include "features/characters/builder/zoom_fab.h"
#include "theme/spacing.h"
#include "widgets/zoom_viewport.h"

#include <QVBoxLayout>

namespace rurevuru::builder {

BuilderMap::BuilderMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("builderMap"));
    m_canvas = new BuilderMapCanvas;
    ZoomViewportOptions options;
    options.minScale = kMinScale;
    options.maxScale = kMaxScale;
    options.step = kZoomStep;
    options.panMargin = kPanMargin;
    options.bleed = BuilderMapCanvas::kBleed;
    options.controls = false;
    m_viewport = new ZoomViewport(m_canvas, options);
    m_viewport->setObjectName(QStringLiteral("builderMapViewport"));
    m_viewport->setTapHandler([this](const QPointF& point) { tapAt(point); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewport);

    m_zoomIn = new ZoomFab(IconId("zoom-in"), QStringLiteral("Zoom in"), this);
    m_zoomIn->setObjectName(QStringLiteral("builderFabZoomIn"));
    m_zoomOut = new ZoomFab(IconId("zoom-out"), QStringLiteral("Zoom out"), this);
    m_zoomOut->setObjectName(QStringLiteral("builderFabZoomOut"));
    connect(m_zoomIn, &ZoomFab::clicked, this, [this] { m_viewport->zoomBy(kZoomStep); });
    connect(m_zoomOut, &ZoomFab::clicked, this, [this] { m_viewport->zoomBy(1 / kZoomStep); });
    placeFabs();
}

void BuilderMap::setInput(const BuilderMapInput& input)
{
    m_canvas->setScene(layoutBuilderMap(input));
}

const BuilderMapScene& BuilderMap::scene() const
{
    return m_canvas->scene();
}

void BuilderMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFabs();
}

void BuilderMap::placeFabs()
{
    const int left = space::lg;
    const int bottom = height() - space::lg;
    m_zoomOut->move(left, bottom - ZoomFab::kSize);
    m_zoomIn->move(left, bottom - 2 * ZoomFab::kSize - space::sm);
    m_zoomOut->raise();
    m_zoomIn->raise();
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
