#include "overlay_test_support.h"

#include "widgets/scroll_content_on_show.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace rurevuru {
namespace {

using ScrollContentOnShowTest = test::OverlayWindowTest;

TEST_F(ScrollContentOnShowTest, ContentIsHandedOverOnlyOnceTheAreaIsInItsWindow)
{
    makeWindow(400, 300);
    auto* stack = new QStackedWidget;
    auto* cover = new QLabel(QStringLiteral("cover"));
    stack->addWidget(cover);
    layout->addWidget(stack);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // A page made out of the window, as the page stacks make them.
    auto* page = new QWidget;
    auto* area = new QScrollArea(page);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* tall = new QLabel(QStringLiteral("row"));
    tall->setMinimumHeight(900);
    column->addWidget(tall);
    setScrollContentOnShow(area, content);
    (new QVBoxLayout(page))->addWidget(area);
    EXPECT_EQ(area->widget(), nullptr);
    EXPECT_EQ(content->parentWidget(), area->viewport()) << "it belongs to the page from the start";

    // In the window: polished there, or shown, it takes its content.
    stack->addWidget(page);

    stack->setCurrentWidget(page);
    test::settleEvents();
    EXPECT_EQ(area->widget(), content);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "the area scrolls its content";
    EXPECT_EQ(content->width(), area->viewport()->width()) << "as wide as the area";

    // An area that shows already takes its content at once.
    auto* shown = new QScrollArea;
    layout->addWidget(shown);
    test::settleEvents();
    auto* more = new QWidget;
    setScrollContentOnShow(shown, more);
    EXPECT_EQ(shown->widget(), more);
}

} // namespace
} // namespace rurevuru
