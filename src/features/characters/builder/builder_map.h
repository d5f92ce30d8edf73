#pragma once

#include "features/characters/builder/builder_map_layout.h"
#include "features/characters/builder/zoomable_map.h"

namespace rurevuru::builder {

class BuilderMapCanvas;

// The character builder's option map in its pan-and-zoom viewer, with zoom buttons over the
// bottom-left corner. Every input change lays the whole diagram out afresh; taps come back
// as the hub, option or subrace tapped.
class BuilderMap : public ZoomableMap
{
    Q_OBJECT

public:
    static constexpr double kMinScale = 0.55;
    static constexpr double kMaxScale = 1.8;
    static constexpr double kZoomStep = 1.18;
    static constexpr double kPanMargin = 400;

    explicit BuilderMap(QWidget* parent = nullptr);

    QRectF diagramBounds() const override;
    QRectF diagramFocus() const override;

    void setInput(const BuilderMapInput& input);
    const BuilderMapScene& scene() const;

    BuilderMapCanvas* canvas() const { return m_canvas; }

signals:
    void hubTapped(const QString& hubId);
    void optionPicked(const QString& name);
    void subraceTapped(const QString& name);

protected:
    void tapAt(const QPointF& point) override;

private:
    BuilderMap(BuilderMapCanvas* canvas, QWidget* parent);

    BuilderMapCanvas* m_canvas;
};

} // namespace rurevuru::builder
