/*
 * Checks that a PageScrollBar repaints no more than a change calls for, and that the screen still
 * matches a full redraw afterwards. The fixture shows the bar in a scroll area and flushes pending
 * events. The repaint tests then attach a PaintRecorder, make a change, flush again and compare
 * the recorded region with the handle's rectangles or the whole bar. A recorder attached before
 * earlier paints are flushed would count those as the change's own.
 */
#include "overlay_test_support.h"

#include "widgets/page_scroll_bar.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <functional>
#include <vector>

namespace rurevuru {
namespace {

// Records what each paint event asks the watched widget to repaint.
class PaintRecorder : public QObject
{
public:
    // Qt drops the filter when the recorder is destroyed, so one declared inside a loop or block
    // sees just the paints of that step.
    explicit PaintRecorder(QWidget* watched) { watched->installEventFilter(this); }

    QRegion painted() const
    {
        QRegion all;
        for (const QRegion& region : regions)
            all += region;
        return all;
    }

    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        // False passes the event on, so the widget still paints; true would swallow it and leave
        // the screen stale.
        return false;
    }
};

class PageScrollBarTest : public test::OverlayWindowTest
{
protected:
    // A page-like scroll area, 400 pixels tall over 1000 pixels of content.
    void SetUp() override
    {
        OverlayWindowTest::SetUp();
        // Margins of 24 above and below leave 412 of the 460 pixels to the area, so content 1000
        // high has to scroll.
        makeWindow(360, 460);
        area = new QScrollArea;
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        usePageScrollBars(area);
        content = new QWidget;
        content->setFixedSize(280, 1000);
        area->setWidget(content);
        layout->addWidget(area);
        bar = qobject_cast<PageScrollBar*>(area->verticalScrollBar());
        // The cast gives null for a bar of another class; a fatal failure in SetUp keeps the test
        // body from running with it.
        ASSERT_NE(bar, nullptr);
        showWindow();
        flush();
        ASSERT_TRUE(bar->isVisible());
    }

    static void flush()
    {
        settle();
        // Handling one event can post others, such as a layout that leads to a paint, so several
        // turns run before anything is measured.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    // Reads the pixels already on screen, while repainted() has the widgets draw themselves anew.
    // Both convert to one format so that the images compare by pixel.
    QImage onScreen() const
    {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage repainted() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QScrollArea* area = nullptr;
    QWidget* content = nullptr;
    PageScrollBar* bar = nullptr;
};

TEST_F(PageScrollBarTest, InstalledOnBothSidesKeepingTheAreasPolicies)
{
    EXPECT_NE(qobject_cast<PageScrollBar*>(area->horizontalScrollBar()), nullptr);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->maximum(), content->height() - area->viewport()->height());
    // A second call keeps the bars already there.
    usePageScrollBars(area);
    EXPECT_EQ(area->verticalScrollBar(), bar);
}

TEST_F(PageScrollBarTest, RangeValueAndStepChangesRepaintOnlyTheHandlesOldAndNewPlaces)
{
    struct Step
    {
        const char* what;
        std::function<void()> change;
        // A shrinking page moves the handle twice: once for the new range, once more as the
        // value is pulled back inside it. Its passing place is repainted too.
        bool passesBetween = false;
    };
    // The steps share one bar and each starts where the last left it: shrinking the page to 700
    // also replaces the range and page step set by hand before it.
    const Step steps[] = {
        {"page grows", [this] { content->setFixedHeight(1400); }},
        {"value", [this] { bar->setValue(200); }},
        {"range", [this] { bar->setRange(0, 3000); }},
        {"page step", [this] { bar->setPageStep(600); }},
        {"page shrinks under the value", [this] { content->setFixedHeight(700); }, true},
        {"to the end", [this] { bar->setValue(bar->maximum()); }},
    };
    for (const Step& step : steps) {
        const QRect before = bar->handleRect();
        PaintRecorder recorder(bar);
        step.change();
        flush();
        const QRect after = bar->handleRect();
        ASSERT_NE(before, after) << step.what;
        const QRegion moved = QRegion(before).united(after);
        if (step.passesBetween) {
            // The passing place is not known here, so the paint has to cover both known places yet
            // leave some of the bar untouched.
            EXPECT_EQ(recorder.painted().intersected(moved), moved) << step.what;
            EXPECT_NE(recorder.painted().intersected(bar->rect()), QRegion(bar->rect())) << step.what;
        } else {
            EXPECT_EQ(recorder.painted(), moved) << step.what;
        }
        // Too small a repaint would leave a piece of the old handle on screen that a full redraw
        // does not have.
        EXPECT_EQ(onScreen(), repainted()) << step.what;
    }
}

TEST_F(PageScrollBarTest, AChangeThatLeavesTheHandleInPlacePaintsNothing)
{
    content->setFixedHeight(5000); // a long page: the handle sits at its shortest, at the top
    flush();
    const QRect before = bar->handleRect();
    PaintRecorder recorder(bar);
    // At value 0 and its shortest length, the handle keeps both its place and its size when the
    // range grows by one.
    bar->setRange(0, bar->maximum() + 1);
    bar->setSingleStep(bar->singleStep() + 1);
    flush();
    EXPECT_EQ(bar->handleRect(), before);
    EXPECT_TRUE(recorder.painted().isEmpty());
}

TEST_F(PageScrollBarTest, OrientationStyleAndHiddenBarsRepaintWhole)
{
    {
        PaintRecorder recorder(bar);
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(bar, &styleChange);
        flush();
        EXPECT_EQ(recorder.painted(), QRegion(bar->rect())) << "style change";
        // The next change after it moves the handle alone again.
        recorder.regions.clear();
        const QRect before = bar->handleRect();
        bar->setValue(bar->value() + 300);
        flush();
        EXPECT_EQ(recorder.painted(), QRegion(before).united(bar->handleRect()));
    }
    {
        // While hidden the bar's state changes; shown again, it is drawn anew throughout.
        bar->hide();
        flush();
        content->setFixedHeight(2000);
        bar->setValue(bar->maximum() / 2);
        PaintRecorder recorder(bar);
        bar->show();
        flush();
        EXPECT_EQ(recorder.painted(), QRegion(bar->rect())) << "shown again";
        EXPECT_EQ(onScreen(), repainted()) << "shown again";
    }
    {
        // A free-standing bar turned on its side.
        auto* loose = new PageScrollBar(Qt::Vertical);
        loose->setRange(0, 100);
        loose->setPageStep(20);
        // A square keeps its rectangle when turned, so a full repaint cannot be put down to a
        // resize.
        loose->setFixedSize(120, 120);
        layout->addWidget(loose);
        flush();
        PaintRecorder recorder(loose);
        loose->setOrientation(Qt::Horizontal);
        flush();
        EXPECT_EQ(recorder.painted(), QRegion(loose->rect())) << "orientation";
        EXPECT_EQ(onScreen(), repainted()) << "orientation";
    }
}

TEST_F(PageScrollBarTest, SizeHintFollowsStyleSheetsAndOrientation)
{
    const QSize plain = bar->sizeHint();
    EXPECT_EQ(bar->sizeHint(), plain);
    // A hint remembered from the calls above has to be dropped here, or the width would stay at
    // the plain one.
    bar->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 23px; }"));
    EXPECT_EQ(bar->sizeHint().width(), 23) << "a style sheet of its own";
    bar->setStyleSheet(QString());
    EXPECT_EQ(bar->sizeHint(), plain) << "and without it again";

    PageScrollBar loose(Qt::Vertical);
    const QSize upright = loose.sizeHint();
    loose.setOrientation(Qt::Horizontal);
    // Transposing swaps the sides: a hint of 10 by 40 upright has to become 40 by 10.
    EXPECT_EQ(loose.sizeHint(), upright.transposed());
}

} // namespace
} // namespace rurevuru
