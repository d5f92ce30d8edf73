#include "support/ui/widget_driver.h"
#include "widgets/painted_controls.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// A row of named boxes, each a painted control known by its name; the one last activated
// is checked.
class Boxes final : public PaintedControls
{
public:
    Boxes() { setItemsCheckable(true); }

    QStringList names;
    QStringList activated;

    // The keyboard and the pointer stay on their boxes by name, as a list that changes under
    // them keeps them.
    void setNames(QStringList next)
    {
        const QString current = hasItem(currentItem()) ? names[currentItem()] : QString();
        const QString hovered = hoveredItem() >= 0 ? names[hoveredItem()] : QString();
        names = std::move(next);
        keepItems(qMax(0, names.indexOf(current)), hovered.isNull() ? -1 : int(names.indexOf(hovered)), -1);
        update();
    }

    int itemCount() const override { return int(names.size()); }
    QRect itemRect(int item) const override
    {
        return hasItem(item) ? QRect(10 + 50 * item, 10, 40, 20) : QRect();
    }
    int itemAt(const QPoint& point) const override
    {
        for (int item = 0; item < itemCount(); ++item) {
            if (itemRect(item).contains(point))
                return item;
        }
        return -1;
    }
    QString itemName(int item) const override { return names[item]; }
    QString itemToolTip(int item) const override { return names[item] + QStringLiteral(" in full"); }
    QString itemKey(int item) const override { return names[item]; }
    int itemOfKey(const QString& key) const override { return int(names.indexOf(key)); }
    void activateItem(int item) override { activated << names[item]; }
    bool itemChecked(int item) const override
    {
        return !activated.isEmpty() && activated.last() == names[item];
    }
};

struct Window
{
    QWidget top;
    QPushButton* before = new QPushButton(QStringLiteral("Before"));
    Boxes* boxes = new Boxes;
    QPushButton* after = new QPushButton(QStringLiteral("After"));

    explicit Window(const QStringList& names)
    {
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(before);
        layout->addWidget(boxes);
        layout->addWidget(after);
        boxes->setMinimumSize(400, 40);
        boxes->setNames(names);
        top.show();
        top.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top));
        test::settleEvents();
    }
};

void press(int key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    test::settleEvents();
}

// The keyboard as it meets the boxes: Tab in at the first, on through each, out after the
// last; Shift+Tab in at the last; Space, Enter and Select do what a click does; a key the
// boxes do not walk by goes on to the parent.
TEST(PaintedControls, TabWalksTheItemsAndActivationKeysClickThem)
{
    Window window({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    window.before->setFocus(Qt::TabFocusReason);
    struct Step
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focus;
        int current;
        QStringList activated;
    };
    const QStringList none;
    const Step steps[] = {
        {Qt::Key_Tab, {}, window.boxes, 0, none},
        {Qt::Key_Tab, {}, window.boxes, 1, none},
        {Qt::Key_Space, {}, window.boxes, 1, {QStringLiteral("b")}},
        {Qt::Key_Right, {}, window.boxes, 1, {QStringLiteral("b")}},
        {Qt::Key_Tab, {}, window.boxes, 2, {QStringLiteral("b")}},
        {Qt::Key_Return, {}, window.boxes, 2, {QStringLiteral("b"), QStringLiteral("c")}},
        {Qt::Key_Tab, {}, window.after, 2, {QStringLiteral("b"), QStringLiteral("c")}},
        {Qt::Key_Tab, Qt::ShiftModifier, window.boxes, 2, {QStringLiteral("b"), QStringLiteral("c")}},
        {Qt::Key_Tab, Qt::ShiftModifier, window.boxes, 1, {QStringLiteral("b"), QStringLiteral("c")}},
        {Qt::Key_Tab, Qt::ShiftModifier, window.boxes, 0, {QStringLiteral("b"), QStringLiteral("c")}},
        {Qt::Key_Tab, Qt::ShiftModifier, window.before, 0, {QStringLiteral("b"), QStringLiteral("c")}},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), step.focus) << step.key;
        EXPECT_EQ(window.boxes->currentItem(), step.current) << step.key;
        EXPECT_EQ(window.boxes->activated, step.activated) << step.key;
    }
}

// A screen reader holding an item's interface keeps the same item while the items change
// around it, by its key: its place, name and states follow it, and it turns invalid once the
// item is gone. The focused item stays focused where it moved.
TEST(PaintedControls, AnItemsInterfaceFollowsItsItemThroughChanges)
{
    Window window({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(window.boxes);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    ASSERT_EQ(group->childCount(), 3);
    window.boxes->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    QAccessibleInterface* b = group->child(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->role(), QAccessible::Button);
    EXPECT_EQ(b->text(QAccessible::Description), QStringLiteral("b in full"));
    EXPECT_EQ(group->focusChild(), b);

    struct Case
    {
        QStringList names;
        int place; // -1: gone
    };
    const Case cases[] = {
        {{QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 2},
        {{QStringLiteral("b")}, 0},
        {{QStringLiteral("c"), QStringLiteral("a")}, -1},
    };
    for (const Case& c : cases) {
        const std::string trace = c.names.join(QLatin1Char(',')).toStdString();
        window.boxes->setNames(c.names);
        ASSERT_EQ(group->childCount(), c.names.size()) << trace;
        EXPECT_EQ(group->indexOfChild(b), c.place) << trace;
        EXPECT_EQ(b->isValid(), c.place >= 0) << trace;
        EXPECT_EQ(b->state().invalid, c.place < 0) << trace;
        if (c.place < 0) {
            EXPECT_TRUE(b->text(QAccessible::Name).isEmpty()) << trace;
            continue;
        }
        EXPECT_EQ(group->child(c.place), b) << trace;
        EXPECT_EQ(b->text(QAccessible::Name), QStringLiteral("b")) << trace;
        EXPECT_EQ(b->rect().topLeft(), window.boxes->mapToGlobal(window.boxes->itemRect(c.place).topLeft()))
            << trace;
        EXPECT_TRUE(b->state().checkable) << trace;
        EXPECT_TRUE(b->state().checked) << trace;
        EXPECT_TRUE(b->state().focused) << trace;
        EXPECT_EQ(group->focusChild(), b) << trace;
    }

    // A screen reader's press and toggle do what a click does.
    QAccessibleInterface* c = group->child(0);
    ASSERT_NE(c->actionInterface(), nullptr);
    EXPECT_EQ(c->actionInterface()->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                                QAccessibleActionInterface::toggleAction()}));
    c->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(window.boxes->activated.last(), QStringLiteral("c"));
    EXPECT_TRUE(c->state().checked);
}

// The pointer over an item shows the hand and the item's tooltip; the hover follows its item
// when items come before it, and ends (the arrow back) when its item goes from under it.
TEST(PaintedControls, HoverFollowsItsItemAndEndsWhenItGoes)
{
    Window window({QStringLiteral("a"), QStringLiteral("b")});
    Boxes* boxes = window.boxes;
    QTest::mouseMove(boxes, boxes->itemRect(1).center());
    test::settleEvents();
    EXPECT_EQ(boxes->hoveredItem(), 1);
    EXPECT_EQ(boxes->cursor().shape(), Qt::PointingHandCursor);

    boxes->setNames({QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(boxes->hoveredItem(), 2);
    EXPECT_EQ(boxes->cursor().shape(), Qt::PointingHandCursor);

    boxes->setNames({QStringLiteral("new"), QStringLiteral("a")});
    EXPECT_EQ(boxes->hoveredItem(), -1);
    EXPECT_NE(boxes->cursor().shape(), Qt::PointingHandCursor);

    // Between items, the arrow; a click there activates nothing.
    QTest::mouseClick(boxes, Qt::LeftButton, {}, QPoint(5, 5));
    test::settleEvents();
    EXPECT_TRUE(boxes->activated.isEmpty());
    EXPECT_NE(boxes->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(boxes, Qt::LeftButton, {}, boxes->itemRect(0).center());
    test::settleEvents();
    EXPECT_EQ(boxes->activated, QStringList{QStringLiteral("new")});
    EXPECT_EQ(boxes->hoveredItem(), 0);
    // A click does not take the focus, as a button's would not.
    EXPECT_NE(QApplication::focusWidget(), boxes);
}

} // namespace
} // namespace rurevuru
