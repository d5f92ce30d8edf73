#include "theme/focus_ring.h"

#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string_view>

namespace rurevuru {
namespace {

// Pixels that differ between two pictures of the same window, and the box around them.
QRect changedBox(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class FocusRingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controller.setTheme(AppTheme::light(), false);
        window.resize(320, 160);
        field = new QLineEdit(&window);
        field->setGeometry(20, 20, 120, 36);
        button = new QPushButton(QStringLiteral("Save"), &window);
        button->setGeometry(180, 20, 100, 36);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The pointer is moved off every control first, so no hover colours the picture.
    QImage picture()
    {
        QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2));
        QApplication::processEvents();
        return window.grab().toImage();
    }
    QWidget* ringFrame() const { return window.findChild<QWidget*>(QStringLiteral("focusRing")); }

    ThemeController controller;
    QWidget window;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(FocusRingTest, TabDrawsARingAroundTheButtonAndAClickDoesNot)
{
    ASSERT_NE(FocusRing::instance(), nullptr) << "the theme installs the ring";
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(FocusRing::instance()->target(), nullptr) << "a click shows no ring";
    const QImage byMouse = picture();

    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(FocusRing::instance()->target(), button);
    const QImage byKeys = picture();
    const QRect changed = changedBox(byMouse, byKeys);
    ASSERT_FALSE(changed.isEmpty()) << "Tab changed no pixel";
    // The ring stands just outside the button, in the theme's ring colour.
    const int reach = FocusRing::kGap + FocusRing::kWidth;
    EXPECT_EQ(changed, button->geometry().adjusted(-reach, -reach, reach, reach));
    const QColor drawn(byKeys.pixel(button->geometry().center().x(), button->y() - reach));
    const QColor ring = controller.tokens().ring;
    EXPECT_NEAR(drawn.red(), ring.red(), 8);
    EXPECT_NEAR(drawn.green(), ring.green(), 8);
    EXPECT_NEAR(drawn.blue(), ring.blue(), 8);

    // Back to the text field: it marks focus with its own border, so no ring.
    QTest::keyClick(button, Qt::Key_Backtab);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(FocusRing::instance()->target(), nullptr);

    // A click on the button again takes the ring away.
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(FocusRing::instance()->target(), button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(FocusRing::instance()->target(), nullptr);
    EXPECT_EQ(changedBox(byMouse, picture()), QRect()) << "the ring left no trace";
}

TEST_F(FocusRingTest, AControlFocusingItselfShowsTheRingOnlyWhileTheUserTypes)
{
    QTest::keyClick(field, Qt::Key_A);
    button->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(FocusRing::instance()->target(), button) << "after a key, as when a dialog opens on Enter";
    QTest::mouseClick(field, Qt::LeftButton);
    button->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(FocusRing::instance()->target(), nullptr) << "after a click";
    button->setProperty("focusRing", false);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(FocusRing::instance()->target(), nullptr) << "a control that draws its own focus";
    button->setProperty("focusRing", QVariant());
}

// A control hidden by its own press hands focus on to the next one, and Qt gives that as a
// Tab: the ring follows only when the press was a key.
TEST_F(FocusRingTest, FocusHandedOnByAHiddenControlRingsOnlyAfterAKey)
{
    auto* next = new QPushButton(QStringLiteral("Next"), &window);
    next->setGeometry(180, 80, 100, 36);
    next->show();
    QObject::connect(button, &QPushButton::clicked, button, &QWidget::hide);
    struct Case
    {
        const char* press;
        bool ringed;
    };
    for (const Case& c : {Case{"click", false}, Case{"space", true}}) {
        SCOPED_TRACE(c.press);
        button->show();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());
        if (std::string_view(c.press) == "click")
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::keyClick(button, Qt::Key_Space);
        ASSERT_FALSE(button->isVisible());
        ASSERT_TRUE(next->hasFocus());
        EXPECT_EQ(FocusRing::instance()->target(), c.ringed ? next : nullptr);
    }
}

// The ring moves with a page that scrolls and is cut where the page's view ends.
TEST_F(FocusRingTest, FollowsAScrolledControlAndStaysInsideItsView)
{
    auto* area = new QScrollArea(&window);
    area->setGeometry(20, 70, 280, 80);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    content->setFixedSize(260, 400);
    auto* inner = new QPushButton(QStringLiteral("Deep"), content);
    inner->setGeometry(10, 30, 100, 36);
    area->setWidget(content);
    area->show();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Tab);
    ASSERT_TRUE(inner->hasFocus());
    ASSERT_EQ(FocusRing::instance()->target(), inner);
    QWidget* frame = ringFrame();
    ASSERT_NE(frame, nullptr);
    const QPoint before = frame->pos();
    area->verticalScrollBar()->setValue(20);
    EXPECT_EQ(frame->pos(), before - QPoint(0, 20));
    EXPECT_TRUE(frame->isVisible());
    area->verticalScrollBar()->setValue(200);
    EXPECT_FALSE(frame->isVisible()) << "scrolled out of the view";
    area->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(frame->isVisible());
}

} // namespace
} // namespace rurevuru
