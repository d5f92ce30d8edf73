#pragma once

#include <QWidget>

namespace rurevuru {
class ZoomViewport;
struct ZoomViewportOptions;
} // namespace rurevuru

namespace rurevuru::builder {

class ZoomFab;

// An option map's frame: its canvas in a pan-and-zoom viewer with zoom buttons over the
// bottom-left corner. The builder's and the guild's maps are this frame with their own
// canvas, limits and taps.
class ZoomableMap : public QWidget
{
    Q_OBJECT

public:
    // Object names: the frame name + "Map", its viewer name + "MapViewport", the buttons
    // name + "FabZoomIn" and name + "FabZoomOut".
    ZoomableMap(QWidget* canvas, const ZoomViewportOptions& options, const QString& name,
                QWidget* parent = nullptr);

    // The view transform lives in the viewer; the page zooms and resets it there.
    ZoomViewport* viewport() const { return m_viewport; }
    ZoomFab* zoomInFab() const { return m_zoomIn; }
    ZoomFab* zoomOutFab() const { return m_zoomOut; }

    // Shows the whole diagram centred in the view, at 100 % at most; it stays fitted as the
    // view is resized until the user zooms or pans. A map opens this way.
    void fitView();
    // The box around every node, in canvas coordinates.
    virtual QRectF diagramBounds() const = 0;
    // The page gives the map its room and the map fits itself into it, so it asks for a
    // modest size rather than its canvas's, which would crowd the panel out of a column.
    QSize sizeHint() const override;

protected:
    // After a new diagram: a view still fitted fits again when a node now falls outside it.
    void diagramChanged();
    void resizeEvent(QResizeEvent* event) override;
    // A tap on the canvas, in the canvas's own coordinates.
    virtual void tapAt(const QPointF& point) = 0;

private:
    void placeFabs();

    ZoomViewport* m_viewport;
    ZoomFab* m_zoomIn;
    ZoomFab* m_zoomOut;
};

} // namespace rurevuru::builder
