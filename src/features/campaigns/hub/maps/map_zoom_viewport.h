#pragma once

#include "widgets/zoom_viewport.h"

namespace rurevuru {

class MapFrame;

// A campaign map frame in the pan-and-zoom viewer, with zoom buttons, the scale in percent
// and a reset above it. The frame takes the view's width; a tap lands on the frame in its
// own unzoomed coordinates, and a press on a pin that can move drags the pin instead of
// panning. Each viewport starts at 100 % at the top-left.
class MapZoomViewport : public ZoomViewport
{
    Q_OBJECT

public:
    static constexpr double kMinScale = 0.4;
    static constexpr double kMaxScale = 6.0;
    static constexpr double kStep = 1.25;

    // Takes ownership of the frame.
    MapZoomViewport(MapFrame* child, const QString& hint, QWidget* parent = nullptr);
    ~MapZoomViewport() override;

    MapFrame* frame() const { return m_frame; }

private:
    MapFrame* m_frame;
    int m_pin = -1;
    QPointF m_pinSpot;
};

} // namespace rurevuru
