#pragma once

#include <QTransform>
#include <QWidget>

class QAbstractButton;
class QGraphicsProxyWidget;
class QGraphicsView;

namespace rurevuru {

class MapFrame;
class TextLabel;

// A map frame in a pan-and-zoom view, with zoom buttons, the scale in percent and a reset
// above it. The wheel zooms about the pointer, a drag pans, and a press released within
// the drag distance is a tap on the frame, measured in the frame's own unzoomed
// coordinates. While it has the keyboard, "+", "-" and "0" zoom in, out and back to 100 %.
// Each viewport starts at 100 % at the top-left.
class MapZoomViewport : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMinScale = 0.4;
    static constexpr double kMaxScale = 6.0;
    static constexpr double kStep = 1.25;

    // Takes ownership of the frame.
    MapZoomViewport(MapFrame* child, const QString& hint, QWidget* parent = nullptr);
    ~MapZoomViewport() override;

    double scale() const { return m_scale; }
    QTransform matrix() const;
    // The scale, clamped, as a pure scaling with no translation: the view returns to its origin.
    void setScale(double scale);
    // Takes the matrix's scale when it moved by 0.01 or more.
    void syncScale();
    // Zooms by a factor (clamped to the scale limits) keeping the given view point in place.
    void zoomAbout(double factor, const QPointF& viewPoint);
    // The scale as a whole percentage, halves away from zero: "244%".
    static QString percentText(double scale);

    MapFrame* frame() const { return m_frame; }
    QGraphicsView* view() const;
    // Where a spot of the frame is on the view's viewport now.
    QPoint viewPointOf(const QPointF& framePoint) const;
    TextLabel* percentLabel() const { return m_percent; }
    QAbstractButton* zoomInButton() const { return m_zoomIn; }
    QAbstractButton* zoomOutButton() const { return m_zoomOut; }
    QAbstractButton* resetButton() const { return m_reset; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class View;
    friend class View;

    void layoutFrame();
    void refresh();

    MapFrame* m_frame;
    View* m_view;
    QGraphicsProxyWidget* m_proxy = nullptr;
    double m_scale = 1.0;
    TextLabel* m_percent;
    QAbstractButton* m_zoomIn;
    QAbstractButton* m_zoomOut;
    QAbstractButton* m_reset;
};

} // namespace rurevuru
