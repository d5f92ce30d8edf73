#include "support/ui/screen_fixture.h"

#include "support/ui/widget_driver.h"
#include "theme/focus_ring.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace rurevuru {
namespace {

class KeyboardFocusTest : public test::ScreenFixture
{
protected:
    QImage picture()
    {
        settle();
        return window().grab().toImage();
    }
    // Tab once from wherever focus is, as a user does.
    QWidget* tab()
    {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : &window(), Qt::Key_Tab);
        settle();
        return QApplication::focusWidget();
    }
};

// Every Tab through a page moves something a user can see: a control that takes the ring
// has it, and a text field shows its own focus border.
TEST_F(KeyboardFocusTest, EveryTabThroughAPageShows)
{
    startSignedIn();
    go(QStringLiteral("/campaigns"));
    settle();
    QImage before = picture();
    int ringed = 0;
    for (int i = 0; i < 14; ++i) {
        QWidget* focus = tab();
        ASSERT_NE(focus, nullptr) << "Tab " << i;
        const QImage after = picture();
        EXPECT_NE(after, before) << "Tab " << i << " to " << focus->metaObject()->className() << " "
                                 << focus->objectName().toStdString() << " changed no pixel";
        if (FocusRing::wantsRing(focus)) {
            EXPECT_EQ(FocusRing::instance()->target(), focus) << focus->objectName().toStdString();
            ++ringed;
        }
        before = after;
    }
    EXPECT_GT(ringed, 0);
}

// A dialog's buttons reached by Tab show the ring above the dialog.
TEST_F(KeyboardFocusTest, DialogButtonsReachedByTabShowTheRing)
{
    startSignedIn();
    go(QStringLiteral("/campaigns"));
    settle();
    ASSERT_TRUE(click(QStringLiteral("newCampaignButton")));
    settle();
    auto* cancel = get<QPushButton>(QStringLiteral("newCampaignCancel"));
    ASSERT_NE(cancel, nullptr);
    QWidget* reached = nullptr;
    for (int i = 0; i < 6 && reached != cancel; ++i)
        reached = tab();
    ASSERT_EQ(reached, cancel) << "Tab reaches the dialog's buttons";
    EXPECT_EQ(FocusRing::instance()->target(), cancel);
    QWidget* frame = window().findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    const QRect button(cancel->mapTo(&window(), QPoint(0, 0)), cancel->size());
    EXPECT_TRUE(frame->geometry().contains(button));
    grab(QStringLiteral("keyboard_focus_dialog"));
}

} // namespace
} // namespace rurevuru
