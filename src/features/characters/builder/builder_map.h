#pragma once

#include "features/characters/builder/builder_map_layout.h"

#include <QWidget>

namespace rurevuru {
class ZoomViewport;
}

namespace rurevuru::builder {

class BuilderMapCanvas;
class ZoomFab;

// The character builder's option map in its pan-and-zoom viewer, with zoom buttons over the
// bottom-left corner. Every input change lays the whole diagram out afresh; taps come back
// as the hub, option or subrace tapped.
class BuilderMap : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMinScale = 0.55;
    static constexpr double kMaxScale = 1.8;
    static constexpr double kZoomStep = 1.18;
    static constexpr double kPanMargin = 400;

    explicit BuilderMap(QWidget* parent = nullptr);

    void setInput(const BuilderMapInput& input);
    const BuilderMapScene& scene() const;

    // The view transform lives in the viewer; the page zooms and resets it there.
    ZoomViewport* viewport() const { return m_viewport; }
    BuilderMapCanvas* canvas() const { return m_canvas; }
    ZoomFab* zoomInFab() const { return m_zoomIn; }
    ZoomFab* zoomOutFab() const { return m_zoomOut; }

signals:
    void hubTapped(const QString& hubId);
    void optionPicked(const QString& name);
    void subraceTapped(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void tapAt(const QPointF& point);
    void placeFabs();

    BuilderMapCanvas* m_canvas;
    ZoomViewport* m_viewport;
    ZoomFab* m_zoomIn;
    ZoomFab* m_zoomOut;
};

} // namespace rurevuru::builder
