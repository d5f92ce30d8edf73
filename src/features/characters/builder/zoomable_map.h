#pragma once

#include "features/characters/builder/option_map_layout.h"

#include <QWidget>

#include <functional>
#include <vector>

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

    // The least scale a map is fitted at: a node's label no smaller than 10 pixels.
    static constexpr double kReadableScale = 10.0 / 12.0;
    // Room between the outermost nodes and the view's edges once fitted.
    static constexpr double kFitMargin = 24;

    // Shows the whole diagram centred in the view, at 100 % at most, where it reads there
    // at kReadableScale or more. A view too small for that shows the diagram as wide as
    // the view at that scale or more, around the open hub and what fans out of it, and the
    // user pans to the rest. The view stays fitted as it is resized until the user zooms or
    // pans. A map opens this way, and Reset view comes back to it.
    void fitView();
    // The box around every node, in canvas coordinates.
    virtual QRectF diagramBounds() const = 0;
    // The part a view too small for the whole diagram shows first, in canvas coordinates.
    virtual QRectF diagramFocus() const { return diagramBounds(); }
    // The box around the centre node, the open hub and the nodes fanned from it (or from
    // its pick): what a user works on.
    static QRectF focusOf(const std::vector<MapNode>& nodes,
                          const std::function<QRectF(const MapNode&)>& rectOf);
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
