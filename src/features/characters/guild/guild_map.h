#pragma once

#include "features/characters/builder/zoomable_map.h"
#include "features/characters/guild/guild_map_layout.h"

namespace rurevuru::guild {

class GuildMapCanvas;

// The action guild's map in its pan-and-zoom viewer, with zoom buttons over the bottom-left
// corner. It holds no state of its own: every input lays the whole diagram out afresh, and
// taps come back as the hub or the option tapped.
class GuildMap : public builder::ZoomableMap
{
    Q_OBJECT

public:
    static constexpr double kMinScale = 0.55;
    static constexpr double kMaxScale = 1.8;
    static constexpr double kZoomStep = 1.18;
    static constexpr double kPanMargin = 400;

    explicit GuildMap(QWidget* parent = nullptr);

    static std::vector<builder::FanSlot> fan(const QPointF& origin, int count, double angle)
    {
        return fanPositions(origin, count, angle);
    }
    static QPointF hubPos(int index) { return guild::hubPos(index); }

    QRectF diagramBounds() const override;
    QRectF diagramFocus() const override;

    void setInput(const GuildMapInput& input);
    const GuildMapScene& scene() const;

    GuildMapCanvas* canvas() const { return m_canvas; }

signals:
    void hubTapped(const QString& hubId);
    void optionToggled(const QString& itemId);

protected:
    void tapAt(const QPointF& point) override;

private:
    GuildMap(GuildMapCanvas* canvas, QWidget* parent);

    GuildMapCanvas* m_canvas;
};

} // namespace rurevuru::guild
