#pragma once

#include "features/characters/guild/guild_map_layout.h"

#include <QWidget>

namespace rurevuru {
class ZoomViewport;
}

namespace rurevuru::builder {
class ZoomFab;
}

namespace rurevuru::guild {

class GuildMapCanvas;

// The action guild's map in its pan-and-zoom viewer, with zoom buttons over the bottom-left
// corner. It holds no state of its own: every input lays the whole diagram out afresh, and
// taps come back as the hub or the option tapped.
class GuildMap : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMinScale = 0.55;
    static constexpr double kMaxScale = 1.8;
    static constexpr double kZoomStep = 1.18;
    static constexpr double kPanMargin = 400;

    explicit GuildMap(QWidget* parent = nullptr);

    static std::vector<QPointF> fan(const QPointF& origin, int count, double angle)
    {
        return fanPositions(origin, count, angle);
    }
    static QPointF hubPos(int index) { return guild::hubPos(index); }

    void setInput(const GuildMapInput& input);
    const GuildMapScene& scene() const;

    // The view transform lives in the viewer; the page zooms and resets it there.
    ZoomViewport* viewport() const { return m_viewport; }
    GuildMapCanvas* canvas() const { return m_canvas; }
    builder::ZoomFab* zoomInFab() const { return m_zoomIn; }
    builder::ZoomFab* zoomOutFab() const { return m_zoomOut; }

signals:
    void hubTapped(const QString& hubId);
    void optionToggled(const QString& itemId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void tapAt(const QPointF& point);
    void placeFabs();

    GuildMapCanvas* m_canvas;
    ZoomViewport* m_viewport;
    builder::ZoomFab* m_zoomIn;
    builder::ZoomFab* m_zoomOut;
};

} // namespace rurevuru::guild
