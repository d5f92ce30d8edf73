#include "overlay_test_support.h"

#include "support/fake_timer_source.h"
#include "support/ui/paint_count.h"

#include "widgets/app_confirm.h"
#include "widgets/app_dialog.h"

#include <QBackingStore>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;

// Longer than the host waits for the window beneath to settle.
constexpr auto kWellAfter = 1s;

// A widget that, while it runs, moves on a frame each time it is painted: what a spinner or a
// progress bar beneath does, frame after frame.
class TurningMark : public QWidget
{
public:
    bool running = false;
    int frame = 0;
    int paintsWhileRunning = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor::fromHsv((frame * 37) % 360, 160, 200));
        if (!running)
            return;
        ++paintsWhileRunning;
        QMetaObject::invokeMethod(
            this,
            [this] {
                ++frame;
                update();
            },
            Qt::QueuedConnection);
    }
};

class OverlayBackdropRedrawTest : public test::OverlayWindowTest
{
protected:
    // A window with a label low down, clear of where the pointer rests (top left), which the
    // closing draws again whatever happened.
    void makeScene()
    {
        makeWindow();
        layout->addStretch(1);
        label = new QLabel(QStringLiteral("Before"));
        layout->addWidget(label);
        mark = new TurningMark;
        mark->setFixedHeight(24);
        layout->addWidget(mark);
        host = OverlayHost::of(window.get());
        host->setTimers(timers);
        showWindow();
        QCursor::setPos(window->mapToGlobal(QPoint(2, 2)));
        settle();
    }

    OverlayLayer* openDialog(QWidget* body)
    {
        OverlayLayer* layer = (new AppDialog(QStringLiteral("Rename"), body, 400, false))->open(window.get());
        settle();
        EXPECT_TRUE(layer->backdropIsCurrent());
        return layer;
    }

    // A call queued from outside the layers, as a sync's delivery or a ping's answer is.
    static void changeLater(QLabel* target, const QString& text)
    {
        QTimer::singleShot(0, target, [target, text] { target->setText(text); });
        settle();
    }

    // Lets the wait run out and the pass that follows run to its end or be cut short.
    void letRedrawRun()
    {
        timers.advance(kWellAfter);
        EXPECT_TRUE(test::waitUntil(
            [this] { return !host->isRedrawingBackdrops() || !timers.pendingDelays().empty(); }));
    }

    QImage shown() const
    {
        settle();
        const auto* image = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
        return image != nullptr ? image->convertToFormat(QImage::Format_RGB32) : QImage();
    }

    QImage fresh() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Closes the layer and waits for it to be gone.
    static void closeLayer(OverlayLayer* layer)
    {
        const QPointer<OverlayLayer> going(layer);
        layer->dismiss();
        EXPECT_TRUE(test::waitUntil([&] { return going.isNull(); }));
        settle();
    }

    test::FakeTimerSource timers;
    OverlayHost* host = nullptr;
    QLabel* label = nullptr;
    TurningMark* mark = nullptr;
};

TEST_F(OverlayBackdropRedrawTest, AChangeBeneathIsDrawnIntoThePictureThatTheClosingPutsBack)
{
    // When a dialog closes after a change beneath it: once the picture was drawn again in the
    // background, the closing puts it back and paints no widget beneath; before that, or with
    // the drawing under way, the window beneath is painted anew. The window shows the change
    // either way.
    enum class Close { afterRedraw, duringRedraw, beforeRedraw };
    struct Case
    {
        const char* name;
        Close close;
        int labelPaints;
    };
    const Case cases[] = {
        {"after the redraw", Close::afterRedraw, 0},
        {"during the redraw", Close::duringRedraw, 1},
        {"before the redraw", Close::beforeRedraw, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeScene();
        OverlayLayer* layer = openDialog(new QLineEdit);
        changeLater(label, QStringLiteral("After"));
        EXPECT_FALSE(layer->backdropIsCurrent());
        EXPECT_TRUE(host->isRedrawingBackdrops());
        switch (c.close) {
        case Close::afterRedraw:
            timers.advance(kWellAfter);
            EXPECT_TRUE(test::waitUntil([&] { return layer->backdropIsCurrent(); }));
            EXPECT_FALSE(host->isRedrawingBackdrops());
            break;
        case Close::duringRedraw:
            // The first band is drawn as the wait runs out; the others wait for turns of their own.
            timers.advance(kWellAfter);
            EXPECT_TRUE(host->isRedrawingBackdrops());
            break;
        case Close::beforeRedraw:
            break;
        }
        test::PaintCount labelPaints(label);
        closeLayer(layer);
        EXPECT_EQ(labelPaints.paints, c.labelPaints);
        EXPECT_EQ(shown(), fresh());
        EXPECT_FALSE(host->isRedrawingBackdrops());
        EXPECT_TRUE(timers.pendingDelays().empty());
    }
}

TEST_F(OverlayBackdropRedrawTest, ALayerOverALayerKeepsEachPictureTheWindowBeneathIt)
{
    // A confirmation over a dialog: its picture holds the dialog, the dialog's the page.
    enum class Change { beneathBoth, insideTheLowerOne, beneathThenUpperOpens };
    struct Case
    {
        const char* name;
        Change change;
        bool lowerCurrentBeforeRedraw;
        bool upperCurrentBeforeRedraw;
    };
    const Case cases[] = {
        {"a change beneath both", Change::beneathBoth, false, false},
        // What a call of the dialog's own changed may reach beneath it: both are drawn again,
        // the confirmation's picture with the dialog as it now is.
        {"a change inside the lower one", Change::insideTheLowerOne, false, false},
        // The confirmation's picture holds the dialog's stale picture: drawing the dialog's again
        // draws the one above it again too.
        {"a change beneath, then the upper one opens", Change::beneathThenUpperOpens, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeScene();
        auto* inside = new QLabel(QStringLiteral("Inside before"));
        OverlayLayer* lower = openDialog(inside);
        OverlayLayer* upper = nullptr;
        const auto openUpper = [&] {
            upper = showAppConfirm(inside, QStringLiteral("Leave the table?"), [](bool) {});
            settle();
            ASSERT_NE(upper, lower);
            EXPECT_TRUE(upper->backdropIsCurrent());
        };
        if (c.change != Change::beneathThenUpperOpens)
            openUpper();
        if (c.change == Change::insideTheLowerOne)
            changeLater(inside, QStringLiteral("Inside after"));
        else
            changeLater(label, QStringLiteral("After"));
        if (c.change == Change::beneathThenUpperOpens)
            openUpper();
        ASSERT_NE(upper, nullptr);
        EXPECT_EQ(lower->backdropIsCurrent(), c.lowerCurrentBeforeRedraw);
        EXPECT_EQ(upper->backdropIsCurrent(), c.upperCurrentBeforeRedraw);
        timers.advance(kWellAfter);
        EXPECT_TRUE(
            test::waitUntil([&] { return lower->backdropIsCurrent() && upper->backdropIsCurrent(); }));
        EXPECT_FALSE(host->isRedrawingBackdrops());
        // Each closing puts its picture back: nothing beneath, the dialog included, paints again.
        // What the upper one's going leaves the lower one to trust is drawn again meanwhile.
        test::PaintCount insidePaints(inside);
        closeLayer(upper);
        EXPECT_EQ(insidePaints.paints, 0);
        EXPECT_EQ(shown(), fresh());
        timers.advance(kWellAfter);
        EXPECT_TRUE(test::waitUntil([&] { return lower->backdropIsCurrent(); }));
        test::PaintCount labelPaints(label);
        closeLayer(lower);
        EXPECT_EQ(labelPaints.paints, 0);
        EXPECT_EQ(shown(), fresh());
    }
}

TEST_F(OverlayBackdropRedrawTest,
       SomethingBeneathThatChangesFrameAfterFrameEndsTheRedrawsAndTheClosingPaintsAnew)
{
    makeScene();
    OverlayLayer* layer = openDialog(new QLineEdit);
    mark->running = true;
    changeLater(label, QStringLiteral("After"));
    // Each pass draws the mark, which moves on a frame: the pass is cut short. After a few, the
    // host leaves the picture stale and draws nothing more.
    for (int round = 0; round < 10 && host->isRedrawingBackdrops(); ++round)
        letRedrawRun();
    EXPECT_FALSE(host->isRedrawingBackdrops());
    EXPECT_FALSE(layer->backdropIsCurrent());
    const int drawn = mark->paintsWhileRunning;
    EXPECT_GT(drawn, 0);
    timers.advance(10 * kWellAfter);
    settle();
    EXPECT_EQ(mark->paintsWhileRunning, drawn);
    EXPECT_TRUE(timers.pendingDelays().empty());
    mark->running = false;
    test::PaintCount labelPaints(label);
    closeLayer(layer);
    EXPECT_EQ(labelPaints.paints, 1);
    EXPECT_EQ(shown(), fresh());
    EXPECT_FALSE(host->isRedrawingBackdrops());
}

} // namespace
} // namespace rurevuru
