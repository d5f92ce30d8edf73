#pragma once

#include <QString>
#include <QTransform>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QGraphicsProxyWidget;
class QGraphicsView;

namespace rurevuru {

class TextLabel;

// How a ZoomViewport behaves; the defaults are those of a picture viewer.
struct ZoomViewportOptions
{
    double minScale = 0.4;
    double maxScale = 6.0;
    // The factor of one button press, and of "+" and "-".
    double step = 1.25;
    // How far past each edge of the content a pan may go, in content units.
    double panMargin = 0;
    // How far the content widget reaches past each edge of its size hint, for what it
    // draws outside it; the widget's own origin then lies this far up and left of the
    // content's.
    double bleed = 0;
    // The content takes the view's unzoomed width and its own heightForWidth; otherwise it
    // keeps its own size hint.
    bool fitWidth = false;
    // A row above the view with zoom out, the scale in percent, zoom in, reset and hint.
    bool controls = true;
    QString hint;
};

// Moves something on the content with the pointer instead of panning: grab is asked on
// each press (content coordinates) and says whether the press took hold; move and drop then
// receive how far the pointer has gone since the press, in content units.
struct ZoomDragHandler
{
    std::function<bool(const QPointF& press)> grab;
    std::function<void(const QPointF& offset)> move;
    std::function<void(const QPointF& offset)> drop;
};

// Any widget in a pan-and-zoom view. The wheel and a pinch zoom about the pointer, a drag
// pans, and a press released within the drag distance is a tap on the content, measured in
// its own unzoomed coordinates. While it has the keyboard, "+", "-" and "0" zoom in, out
// and back to 100 %. Each viewport starts at 100 % with the content's origin at the top-left.
class ZoomViewport : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of the content.
    ZoomViewport(QWidget* content, ZoomViewportOptions options, QWidget* parent = nullptr);
    ~ZoomViewport() override;

    const ZoomViewportOptions& options() const { return m_options; }
    void setTapHandler(std::function<void(const QPointF&)> onTap) { m_onTap = std::move(onTap); }
    void setDragHandler(ZoomDragHandler handler) { m_drag = std::move(handler); }

    double scale() const { return m_scale; }
    // The view's scaling, no translation.
    QTransform matrix() const;
    // Content coordinates to view coordinates: the scale and where the content's origin is.
    QTransform transform() const;
    // Takes the scale (clamped) and the translation (kept within the pan limits).
    void setTransform(const QTransform& transform);
    // The scale, clamped, as a pure scaling with no translation: the view returns to its origin.
    void setScale(double scale);
    // Takes the matrix's scale when it moved by 0.01 or more.
    void syncScale();
    // Shows the area (content coordinates, asked again each time) whole and centred, with
    // margin pixels around it, at a scale no larger than largest nor than the largest scale,
    // and below the smallest scale when the whole area needs it. The view stays fitted
    // (through resizes, the first show, and content that gets its size late) until it is
    // zoomed, panned or given a transform.
    void fit(std::function<QRectF()> area, double margin, double largest = 1.0);
    // As fit, for content that is no use below a readable scale: where the whole area would
    // show smaller than `readable`, it shows at the larger of readable and the scale that
    // fits its width (never above largest), centred on `focus` as far as the area reaches,
    // and the user pans to the rest.
    void fitReadable(std::function<QRectF()> area, double margin, double readable,
                     std::function<QRectF()> focus, double largest = 1.0);
    bool isFitted() const { return m_fitted; }
    // Zooms by a factor (clamped to the scale limits) keeping the given view point in place.
    void zoomAbout(double factor, const QPointF& viewPoint);
    // Multiplies the scale keeping the content's origin in place; a factor that would take
    // the scale past a limit it moves towards does nothing. Returns whether it zoomed.
    bool zoomBy(double factor);
    // The scale as a whole percentage, halves away from zero: "244%".
    static QString percentText(double scale);
    // For content that draws its picture at a scale of its own (a map frame fitting a large
    // picture into its box): the percentage then tells the picture's scale on screen, the
    // view's scale times the content's. refreshPercent reads the content's scale again.
    void setContentScale(std::function<double()> contentScale);
    void refreshPercent();

    QWidget* content() const { return m_content; }
    QGraphicsView* view() const;
    // Where a spot of the content is on the view's viewport now.
    QPoint viewPointOf(const QPointF& contentPoint) const;
    // The spot of the content under a point of the view's viewport.
    QPointF contentPointAt(const QPointF& viewPoint) const;
    // Content coordinates are scene coordinates; the content widget sits at (-bleed, -bleed).
    // Sizes the content again (after its size hint or height for width changed), and fits
    // it again while the view is fitted.
    void layoutContent();

    // Null without the controls row.
    TextLabel* percentLabel() const { return m_percent; }
    QAbstractButton* zoomInButton() const { return m_zoomIn; }
    QAbstractButton* zoomOutButton() const { return m_zoomOut; }
    QAbstractButton* resetButton() const { return m_reset; }

signals:
    void scaleChanged(double scale);
    void transformChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class View;
    friend class View;

    QWidget* buildControls();
    void refresh();
    // The scale is kept between smallest and the largest scale.
    void applyTransform(const QTransform& transform, double smallest);
    void refit();
    // The fit of an area too large to read whole in the room the view has.
    void fitReadably(const QRectF& area, const QSizeF& room);

    QWidget* m_content;
    ZoomViewportOptions m_options;
    View* m_view = nullptr;
    QGraphicsProxyWidget* m_proxy = nullptr;
    double m_scale = 1.0;
    std::function<QRectF()> m_fitArea;
    double m_fitMargin = 0;
    double m_fitLargest = 1.0;
    double m_fitReadable = 0;
    std::function<QRectF()> m_fitFocus;
    bool m_fitted = false;
    std::function<void(const QPointF&)> m_onTap;
    std::function<double()> m_contentScale;
    ZoomDragHandler m_drag;
    TextLabel* m_percent = nullptr;
    QAbstractButton* m_zoomIn = nullptr;
    QAbstractButton* m_zoomOut = nullptr;
    QAbstractButton* m_reset = nullptr;
};

// Repaints a widget shown in a ZoomViewport (the content or a child of it). On a real display
// the widget's own update() can be lost: the content is a window of its own that the display
// never maps, so its repaint requests may never be served. The view repaints it through the
// content's proxy as well, which always reaches the screen.
void updateInView(QWidget* widget);

} // namespace rurevuru
