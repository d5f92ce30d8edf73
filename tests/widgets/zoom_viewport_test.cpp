/*
 * Sends mouse and pinch events to a ZoomViewport and compares its transform, its scale and the
 * taps it reports with values worked out by hand. The fixture gives each test a new viewport with
 * its own limits and collects every reported tap in a list. Events go to the inner viewport of the
 * graphics view, which is the widget that receives the mouse.
 */
#include "widgets/zoom_viewport.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// A plain widget of a fixed size as the content: the viewer knows nothing of what it shows.
class Sheet : public QWidget
{
public:
    // The pan limits build on this size: with a margin of 400 the far edges lie at 1600 and 1300.
    QSize sizeHint() const override { return {1200, 900}; }
};

class ZoomViewportTest : public ::testing::Test
{
protected:
    ZoomViewportTest()
    {
        ZoomViewportOptions options;
        options.minScale = 0.55;
        options.maxScale = 1.8;
        options.step = 1.18;
        options.panMargin = 400;
        options.controls = false;
        viewport = std::make_unique<ZoomViewport>(new Sheet, options);
        viewport->setTapHandler([this](const QPointF& point) { taps.push_back(point); });
        viewport->resize(600, 400);
        viewport->show();
        QCoreApplication::processEvents();
    }

    QWidget* surface() const { return viewport->view()->viewport(); }

    // Moves in four equal steps, so 900 passes 225, 450 and 675 on the way. Each move names the
    // left button as held, which sets a drag apart from plain hovering.
    void drag(QPoint from, QPoint by)
    {
        QTest::mousePress(surface(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i) {
            const QPointF at = from + by * i / 4;
            QMouseEvent move(QEvent::MouseMove, at, surface()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(surface(), &move);
        }
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, from + by);
    }

    std::unique_ptr<ZoomViewport> viewport;
    std::vector<QPointF> taps;
};

TEST_F(ZoomViewportTest, TapsLandInContentCoordinatesWhateverTheView)
{
    EXPECT_EQ(viewport->transform(), QTransform());
    EXPECT_EQ(viewport->percentLabel(), nullptr) << "no controls asked for";
    QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(100, 50));
    ASSERT_EQ(taps.size(), 1U);
    EXPECT_EQ(taps.back(), QPointF(100, 50));

    viewport->setTransform(QTransform(1.5, 0, 0, 1.5, -30, 20));
    QTest::mouseClick(surface(), Qt::LeftButton, {}, QPoint(120, 170));
    ASSERT_EQ(taps.size(), 2U);
    // The tap goes back through the transform: take off the shift, then divide by the scale. Here
    // both coordinates come to 150 / 1.5 = 100.
    EXPECT_NEAR(taps.back().x(), (120 + 30) / 1.5, 1e-9);
    EXPECT_NEAR(taps.back().y(), (170 - 20) / 1.5, 1e-9);

    drag(QPoint(200, 200), QPoint(30, 0));
    EXPECT_EQ(taps.size(), 2U) << "a drag is no tap";
}

TEST_F(ZoomViewportTest, ZoomByKeepsTheOriginAndRefusesToLeaveTheLimits)
{
    viewport->setTransform(QTransform::fromTranslate(-50, -60));
    // Powers of 1.18. The fourth would be about 1.939, past the limit of 1.8, so that press is
    // refused and the scale stays put instead of stopping at 1.8.
    const double presses[] = {1.18, 1.3924, 1.643032};
    for (const double scale : presses) {
        ASSERT_TRUE(viewport->zoomBy(1.18));
        EXPECT_NEAR(viewport->scale(), scale, 1e-6);
        EXPECT_EQ(viewport->transform().dx(), -50);
        EXPECT_EQ(viewport->transform().dy(), -60);
    }
    EXPECT_FALSE(viewport->zoomBy(1.18));
    EXPECT_NEAR(viewport->scale(), 1.643032, 1e-6);
    viewport->setScale(0.6);
    EXPECT_FALSE(viewport->zoomBy(1 / 1.18)) << "0.508 is below 0.55";
    viewport->setScale(10);
    EXPECT_EQ(viewport->scale(), 1.8) << "a set scale is clamped";
}

TEST_F(ZoomViewportTest, PanStopsAtTheMarginAndAPinchZoomsAboutTheFingers)
{
    drag(QPoint(100, 100), QPoint(900, 900));
    EXPECT_EQ(viewport->transform().dx(), 400);
    EXPECT_EQ(viewport->transform().dy(), 400);
    drag(QPoint(500, 300), QPoint(-2500, -2500));
    // The far edge may come in as far as the margin allows: 1200 + 400 = 1600, less what the
    // surface shows. A surface 600 wide gives -1000.
    EXPECT_EQ(viewport->transform().dx(), -(1600 - surface()->width()));
    EXPECT_EQ(viewport->transform().dy(), -(1300 - surface()->height()));

    viewport->setTransform(QTransform());
    const QPointF fingers(200, 100);
    const QPointF spot = viewport->contentPointAt(fingers);
    // A gesture value of 0.25 means a quarter more, so scale 1 becomes 1.25.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, fingers,
                              fingers, surface()->mapToGlobal(fingers), 0.25, QPointF());
    QApplication::sendEvent(surface(), &pinch);
    EXPECT_NEAR(viewport->scale(), 1.25, 1e-9);
    // Zooming about the corner would have moved this spot from (200, 100) to (250, 125). The two
    // units of slack leave room for rounding to whole pixels.
    EXPECT_LE((viewport->viewPointOf(spot) - fingers.toPoint()).manhattanLength(), 2);
}

} // namespace
} // namespace rurevuru
