/*
 * Drives real select, menu button, choice menu and snack bar widgets inside a shown window, with
 * clicks and keys sent as a user would send them. Each test builds its widgets first, shows the
 * window, opens a menu, and then looks up the menu through the control, since the popup is drawn
 * in an overlay layer and not inside the control. Input that closes something is followed by
 * settle() before the result is checked. Two things are watched throughout: what the signals or
 * callbacks report, and whether the layers are gone by then.
 */
#include "overlay_test_support.h"

#include "support/fake_timer_source.h"
#include "widgets/app_menu_button.h"
#include "widgets/app_popup_menu.h"
#include "widgets/app_select.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QSignalSpy>

#include <chrono>

namespace rurevuru {
namespace {

using test::OverlayWindowTest;

// Brings widgets with different parents, such as a trigger in a layout and a menu in a layer, into
// one coordinate system so that their positions can be compared. The widget must be a descendant
// of the window, as mapTo() demands.
QPoint windowPos(const QWidget* widget, const QWidget* window)
{
    return widget->mapTo(window, QPoint(0, 0));
}

// Clicks the entry of an open menu as a user would: on the layer where it is drawn.
void clickEntry(AppPopupMenu* menu, int index)
{
    // The entry's rectangle is in menu coordinates, which is also what childAt() takes; the point
    // is then mapped into the child that really receives the event. A failed assertion here leaves
    // only this helper, so the calling test runs on and fails at its own checks.
    const QRect entry = menu->entryRect(index);
    QWidget* target = menu->childAt(entry.center());
    ASSERT_NE(target, nullptr);
    QTest::mouseMove(target, target->mapFrom(menu, entry.center()));
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(menu, entry.center()));
}

class AppSelectTest : public OverlayWindowTest
{
protected:
    // Fills the list that the tests address by index: 0 is None with an empty text as its value, 1
    // Fighter, 2 the disabled Wizard, 3 Rogue. The fixed column decides how wide the select can
    // grow, and the window is shown last so that the layout has its final sizes before anything is
    // clicked.
    AppSelect* makeSelect(const AppSelect::Options& settings, int columnWidth = 400)
    {
        makeWindow();
        QList<AppSelectOption> options = {{QString(), QStringLiteral("None")},
                                          {QStringLiteral("fighter"), QStringLiteral("Fighter")},
                                          {QStringLiteral("wizard"), QStringLiteral("Wizard"), false},
                                          {QStringLiteral("rogue"), QStringLiteral("Rogue")}};
        select = new AppSelect(options, settings);
        auto* column = new QWidget;
        column->setFixedWidth(columnWidth);
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->addWidget(select);
        layout->addWidget(column, 0, Qt::AlignLeft);
        layout->addStretch(1);
        showWindow();
        return select;
    }

    // Not owned here: once it is added to a layout of the window, the widget tree deletes it. Null
    // until a test has built its select.
    AppSelect* select = nullptr;
};

TEST_F(AppSelectTest, ChoiceIsReportedAfterTheMenuCloses)
{
    AppSelect::Options settings;
    settings.value = QStringLiteral("fighter");
    settings.label = QStringLiteral("Class");
    makeSelect(settings);
    // Recorded inside the handler, because after settle() the menu is closed whatever the order
    // was. Only a reading taken at the moment of the signal shows that closing came first.
    bool closedWhenReported = false;
    QList<QVariant> reported;
    QObject::connect(select, &AppSelect::changed, select, [&](const QVariant& value) {
        reported.append(value);
        closedWhenReported = !select->isOpen() && layerCount() == 0;
    });
    QSignalSpy openSpy(select, &AppSelect::openChanged);

    QTest::mouseClick(select->trigger(), Qt::LeftButton);
    ASSERT_TRUE(select->isOpen());
    AppPopupMenu* menu = select->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->entries()[1].selected);
    EXPECT_FALSE(menu->entries()[3].selected);
    clickEntry(menu, 3);
    settle();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].toString(), QStringLiteral("rogue"));
    EXPECT_TRUE(closedWhenReported);
    // One signal for opening and one for closing.
    EXPECT_EQ(openSpy.count(), 2);
    // A controlled control: the owner passes the new value back.
    EXPECT_EQ(select->triggerText(), QStringLiteral("Fighter"));
    select->setValue(reported[0]);
    EXPECT_EQ(select->triggerText(), QStringLiteral("Rogue"));

    // Choosing the current option again is still reported.
    QTest::mouseClick(select->trigger(), Qt::LeftButton);
    // Rogue is the current value by now, so this click changes nothing, yet the count still goes
    // from 1 to 2.
    clickEntry(select->menu(), 3);
    settle();
    EXPECT_EQ(reported.size(), 2);
}

TEST_F(AppSelectTest, EscapeAndOutsideClickReportNothing)
{
    makeSelect({});
    QSignalSpy changed(select, &AppSelect::changed);
    QTest::mouseClick(select->trigger(), Qt::LeftButton);
    ASSERT_TRUE(select->isOpen());
    // The key goes to whichever widget has the focus, so this also depends on the open menu having
    // taken it from the trigger.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(select->isOpen());
    EXPECT_EQ(layerCount(), 0);

    QTest::mouseClick(select->trigger(), Qt::LeftButton);
    // The bottom right corner of the layer, 5 pixels inside, is far from the menu that hangs under
    // the trigger at the top left. The click has to go to the layer, since that covers the window
    // while the menu is open.
    QTest::mouseClick(topLayer(), Qt::LeftButton, {}, QPoint(window->width() - 5, window->height() - 5));
    settle();
    EXPECT_FALSE(select->isOpen());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(AppSelectTest, DisabledOptionCannotBeChosen)
{
    makeSelect({});
    QSignalSpy changed(select, &AppSelect::changed);
    QTest::mouseClick(select->trigger(), Qt::LeftButton);
    AppPopupMenu* menu = select->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->entries()[2].enabled);
    // A click on the disabled row must neither report nor dismiss: the menu is still open
    // afterwards, and the keyboard part below goes on using the same one.
    clickEntry(menu, 2);
    settle();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(select->isOpen());
    // The keyboard steps over it too.
    QWidget* list = QApplication::focusWidget();
    QTest::keyClick(list, Qt::Key_Down); // None
    QTest::keyClick(list, Qt::Key_Down); // Fighter
    QTest::keyClick(list, Qt::Key_Down); // Rogue, past Wizard
    EXPECT_EQ(menu->highlighted(), 3);
    // Return takes the highlighted entry, so the report of Rogue ties the highlight to the value
    // that is sent.
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("rogue"));
}

TEST_F(AppSelectTest, TriggerTextPlaceholderAndTooltip)
{
    AppSelect::Options settings;
    // No option has this value, so there is no current index, the trigger falls back to its
    // placeholder, and no menu entry is marked as selected.
    settings.value = QStringLiteral("bard");
    makeSelect(settings);
    EXPECT_EQ(select->currentIndex(), -1);
    EXPECT_EQ(select->triggerText(), QStringLiteral("Select"));
    EXPECT_TRUE(select->trigger()->toolTip().isEmpty());
    QTest::mouseClick(select->trigger(), Qt::LeftButton);
    for (const AppMenuEntry& entry : select->menu()->entries())
        EXPECT_FALSE(entry.selected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();

    // The empty text is a value like any other.
    select->setValue(QString());
    EXPECT_EQ(select->triggerText(), QStringLiteral("None"));
    // An invalid QVariant differs from one that holds an empty string: the latter matches option 0
    // and shows None, the former matches no option and brings the placeholder back.
    select->setValue(QVariant());
    EXPECT_EQ(select->triggerText(), QStringLiteral("Select"));
}

TEST_F(AppSelectTest, MenuSitsUnderTheTriggerAtItsWidth)
{
    makeSelect({}, 400);
    EXPECT_EQ(select->trigger()->width(), 400);
    EXPECT_EQ(select->trigger()->height(), 36);
    QTest::mouseClick(select->trigger(), Qt::LeftButton);
    AppPopupMenu* menu = select->menu();
    const QPoint trigger = windowPos(select->trigger(), window.get());
    EXPECT_EQ(menu->width(), 400);
    // The menu's top is the trigger's top plus its height of 36 and a gap of 4, so a trigger at y
    // = 20 would put the menu at y = 60.
    EXPECT_EQ(windowPos(menu, window.get()).y(), trigger.y() + 36 + 4);
    EXPECT_EQ(windowPos(menu, window.get()).x(), trigger.x());
    EXPECT_EQ(menu->entryRect(1).height(), 32);
}

TEST_F(AppSelectTest, FixedWidthAndLongListsScroll)
{
    // Builds its own select, as the four options of makeSelect() are too few to need scrolling.
    // Twenty rows of 32 pixels would take 640, while the menu stops at 280.
    makeWindow();
    QList<AppSelectOption> many;
    for (int i = 0; i < 20; ++i)
        many.append({i, QString::number(i)});
    AppSelect::Options settings;
    settings.width = 110;
    settings.value = 3;
    select = new AppSelect(many, settings);
    layout->addWidget(select);
    layout->addStretch(1);
    showWindow();
    EXPECT_EQ(select->trigger()->width(), 110);
    QTest::mouseClick(select->trigger(), Qt::LeftButton);
    EXPECT_EQ(select->menu()->width(), 110);
    EXPECT_EQ(select->menu()->height(), 280);
    EXPECT_EQ(select->triggerText(), QStringLiteral("3"));
}

class AppMenuButtonTest : public OverlayWindowTest
{
};

TEST_F(AppMenuButtonTest, ChoosingAnEntryReportsItsIdAndClosing)
{
    makeWindow();
    // The last flag of an entry puts a divider after it. The menu's indexes therefore run Export
    // 0, Print 1, divider 2, Delete 3, divider 4, and differ from the positions in this list.
    auto* button = new AppMenuButton(
        QStringLiteral("Menu"), IconId(IconName::menu),
        {{QStringLiteral("export"), QStringLiteral("Export JSON"), IconId("download")},
         {QStringLiteral("print"), QStringLiteral("Print"), IconId("printer"), false, true},
         {QStringLiteral("delete"), QStringLiteral("Delete"), IconId("trash-2"), true, true}});
    layout->addWidget(button, 0, Qt::AlignLeft);
    layout->addStretch(1);
    showWindow();
    EXPECT_EQ(button->height(), 36);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Menu"));
    QSignalSpy selected(button, &AppMenuButton::actionSelected);

    QTest::mouseClick(button, Qt::LeftButton);
    AppPopupMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    // Three entries and the two dividers, the last one ending the menu.
    ASSERT_EQ(menu->entries().size(), 5);
    EXPECT_EQ(menu->entries().last().kind, AppMenuEntry::Kind::Divider);
    EXPECT_EQ(menu->entryRect(0).height(), 36);
    EXPECT_EQ(menu->entryRect(2).height(), 9);
    EXPECT_GE(menu->width(), 220);
    EXPECT_EQ(windowPos(menu, window.get()).y(), windowPos(button, window.get()).y() + 36 + 4);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(selected.count(), 0);
    EXPECT_FALSE(button->isMenuOpen());

    QTest::mouseClick(button, Qt::LeftButton);
    bool closedFirst = false;
    QObject::connect(button, &AppMenuButton::actionSelected, button,
                     [&] { closedFirst = !button->isMenuOpen() && layerCount() == 0; });
    // Index 3 counts the divider after Print, so it is Delete; the signal carries the entry's id,
    // not this index.
    clickEntry(button->menu(), 3);
    settle();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("delete"));
    EXPECT_TRUE(closedFirst);
}

TEST_F(AppMenuButtonTest, ChoiceMenuMarksTheCurrentValue)
{
    makeWindow();
    auto* anchor = new QWidget;
    anchor->setFixedSize(120, 36);
    layout->addWidget(anchor);
    layout->addStretch(1);
    showWindow();
    // Starts at -1 so that choosing index 0 can be told apart from a callback that never ran.
    int chosen = -1;
    AppPopupMenu* menu = showChoiceMenu(anchor, {QStringLiteral("English"), QStringLiteral("Deutsch")}, 1,
                                        [&](int index) { chosen = index; });
    ASSERT_EQ(menu->entries().size(), 2);
    EXPECT_EQ(menu->entries()[0].kind, AppMenuEntry::Kind::Plain);
    EXPECT_EQ(menu->entries()[1].kind, AppMenuEntry::Kind::Select);
    EXPECT_TRUE(menu->entries()[1].selected);
    EXPECT_EQ(menu->entryRect(0).height(), 32);
    clickEntry(menu, 0);
    settle();
    EXPECT_EQ(chosen, 0);
}

class SnackBarTest : public OverlayWindowTest
{
protected:
    // Time passes only when a test calls advance(), so the four seconds are checked to the
    // millisecond without waiting.
    test::FakeTimerSource timers;
};

TEST_F(SnackBarTest, ShowsForFourSecondsThenTheNextOne)
{
    makeWindow();
    // Must come before the first message, or its delay would be started on the timers the host had
    // until then.
    OverlayHost::of(window.get())->setTimers(timers);
    showWindow();
    showSnackBar(window.get(), QStringLiteral("Copied"));
    showSnackBar(window.get(), QStringLiteral("Saved"));
    OverlayLayer* first = currentSnackBar(window.get());
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->options().modal);
    // Floating 10 above the window's bottom edge, centred.
    const QRect panel(first->mapTo(window.get(), first->panelRect().topLeft()), first->panelRect().size());
    // QRect::bottom() is top + height - 1, so one is added to get the panel's real lower edge.
    EXPECT_EQ(panel.bottom() + 1, window->height() - 10);
    EXPECT_NEAR(panel.center().x(), window->width() / 2, 1);
    // Turns null when the layer is destroyed, which the plain pointer cannot show.
    QPointer<OverlayLayer> guard(first);
    // 3999 ms must leave the message up and the next single millisecond must remove it, which pins
    // the delay to exactly 4000.
    timers.advance(std::chrono::milliseconds(3999));
    settle();
    EXPECT_EQ(currentSnackBar(window.get()), first);
    timers.advance(std::chrono::milliseconds(1));
    settle();
    EXPECT_TRUE(guard.isNull());
    OverlayLayer* second = currentSnackBar(window.get());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    // The second message gets its own four seconds, and then nothing is left.
    QPointer<OverlayLayer> secondGuard(second);
    timers.advance(std::chrono::milliseconds(3999));
    settle();
    EXPECT_EQ(currentSnackBar(window.get()), second);
    timers.advance(std::chrono::milliseconds(1));
    settle();
    EXPECT_TRUE(secondGuard.isNull());
    EXPECT_EQ(currentSnackBar(window.get()), nullptr);
    // No delay may stay scheduled once the queue has run dry.
    EXPECT_TRUE(timers.pendingDelays().empty());
}

} // namespace
} // namespace rurevuru
