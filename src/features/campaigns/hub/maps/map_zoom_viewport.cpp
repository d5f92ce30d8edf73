/*
 * Connects a map frame to the generic zoom viewport: taps and pin drags go from the viewport to
 * the frame, and so do scale changes. In the other direction, a changed picture makes the viewport
 * lay out its content again.
 */
#include "features/campaigns/hub/maps/map_zoom_viewport.h"

#include "features/campaigns/hub/maps/map_frame.h"

#include <QGraphicsView>

namespace rurevuru {

namespace {

ZoomViewportOptions mapOptions(const QString& hint)
{
    ZoomViewportOptions options;
    options.minScale = MapZoomViewport::kMinScale;
    options.maxScale = MapZoomViewport::kMaxScale;
    options.step = MapZoomViewport::kStep;
    options.fitWidth = true;
    options.hint = hint;
    return options;
}

} // namespace

MapZoomViewport::MapZoomViewport(MapFrame* child, const QString& hint, QWidget* parent)
    : ZoomViewport(child, mapOptions(hint), parent), m_frame(child)
{
    setObjectName(QStringLiteral("mapZoomViewport"));
    view()->setObjectName(QStringLiteral("mapZoomView"));
    setTapHandler([this](const QPointF& point) { m_frame->tapAt(point); });
    // The grabbed pin's spot moves with the pointer, so it does not jump to the cursor.
    setDragHandler(ZoomDragHandler{
        .grab =
            [this](const QPointF& press) {
                // The result tells the viewport whether a pin was grabbed. The pin's index and
                // starting spot are stored here because move and drop receive only the offset from
                // the press: a spot at (200, 100) with an offset of (5, -3) puts the pin at (205,
                // 97).
                const std::optional<int> pin = m_frame->draggablePinAt(press);
                m_pin = pin.value_or(-1);
                if (pin)
                    m_pinSpot = m_frame->spotOf(*pin);
                return pin.has_value();
            },
        .move = [this](const QPointF& offset) { m_frame->dragPin(m_pin, m_pinSpot + offset); },
        .drop = [this](const QPointF& offset) { m_frame->dropPin(m_pin, m_pinSpot + offset); },
    });
    connect(this, &ZoomViewport::scaleChanged, m_frame, &MapFrame::setDetailScale);
    connect(m_frame, &MapFrame::pictureChanged, this, &ZoomViewport::layoutContent);
}

MapZoomViewport::~MapZoomViewport() = default;

} // namespace rurevuru

#include "moc_map_zoom_viewport.cpp"
