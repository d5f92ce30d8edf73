#include "features/characters/guild/guild_map.h"

#include "features/characters/builder/zoom_fab.h"
#include "features/characters/guild/guild_map_canvas.h"
#include "theme/spacing.h"
#include "widgets/zoom_viewport.h"

#include <QVBoxLayout>

namespace rurevuru::guild {

using builder::ZoomFab;

GuildMap::GuildMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("guildMap"));
    m_canvas = new GuildMapCanvas;
    ZoomViewportOptions options;
    options.minScale = kMinScale;
    options.maxScale = kMaxScale;
    options.step = kZoomStep;
    options.panMargin = kPanMargin;
    options.controls = false;
    m_viewport = new ZoomViewport(m_canvas, options);
    m_viewport->setObjectName(QStringLiteral("guildMapViewport"));
    m_viewport->setTapHandler([this](const QPointF& point) { tapAt(point); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_viewport);

    m_zoomIn = new ZoomFab(IconId("zoom-in"), QStringLiteral("Zoom in"), this);
    m_zoomIn->setObjectName(QStringLiteral("guildFabZoomIn"));
    m_zoomOut = new ZoomFab(IconId("zoom-out"), QStringLiteral("Zoom out"), this);
    m_zoomOut->setObjectName(QStringLiteral("guildFabZoomOut"));
    connect(m_zoomIn, &ZoomFab::clicked, this, [this] { m_viewport->zoomBy(kZoomStep); });
    connect(m_zoomOut, &ZoomFab::clicked, this, [this] { m_viewport->zoomBy(1 / kZoomStep); });
    placeFabs();
}

void GuildMap::setInput(const GuildMapInput& input)
{
    m_canvas->setScene(layoutGuildMap(input));
}

const GuildMapScene& GuildMap::scene() const
{
    return m_canvas->scene();
}

void GuildMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFabs();
}

void GuildMap::placeFabs()
{
    const int left = space::lg;
    const int bottom = height() - space::lg;
    m_zoomOut->move(left, bottom - ZoomFab::kSize);
    m_zoomIn->move(left, bottom - 2 * ZoomFab::kSize - space::sm);
    m_zoomOut->raise();
    m_zoomIn->raise();
}

void GuildMap::tapAt(const QPointF& point)
{
    const MapNode* node = nodeAt(scene(), point);
    if (!node)
        return;
    // Copied: a tap's answer lays out the scene the node lives in afresh.
    const MapTap tap = node->onTap;
    if (tap.kind == MapTap::Kind::hub)
        emit hubTapped(tap.value);
    else if (tap.kind == MapTap::Kind::pick)
        emit optionToggled(tap.value);
}

} // namespace rurevuru::guild

#include "moc_guild_map.cpp"
