#include "shell_test_support.h"

#include "features/shell/top_bar_icon_button.h"
#include "support/ui/widget_driver.h"
#include "theme/focus_ring.h"
#include "ui/route_page.h"
#include "widgets/choice_chip.h"
#include "widgets/painted_button.h"
#include "widgets/pin_toggle_button.h"

#include <QApplication>
#include <QTest>

namespace rurevuru {
namespace {

// A painted button marks the keyboard's focus with a fill, as the ring marks it elsewhere:
// after keys only. A click, or the focus Qt hands on when a click hides a control, leaves
// no fill behind.
class FocusFill : public test::ShellFixture
{
protected:
    // The painted buttons that show the keyboard's focus now.
    QStringList filled() const
    {
        QStringList names;
        for (PaintedButton* button : window().findChildren<PaintedButton*>()) {
            if (button->isVisible() && showsKeyboardFocus(button))
                names << QString::fromLatin1(button->metaObject()->className()) + QLatin1Char(':') +
                             button->objectName();
        }
        return names;
    }
    // How the control that holds the focus shows it now: the ring around it, or a mark of
    // its own (its picture differs from itself without the focus); empty when it shows none.
    QString focusShown()
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr)
            return {};
        const QString name =
            QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(':') + focus->objectName();
        if (FocusRing::instance()->target() == focus)
            return name + QStringLiteral(" ringed");
        const QImage focused = focus->grab().toImage();
        focus->clearFocus();
        settle();
        const QImage plain = focus->grab().toImage();
        focus->setFocus(Qt::OtherFocusReason);
        settle();
        return focused == plain ? QString() : name + QStringLiteral(" marked");
    }
    // Tabs (at least once) until the control has the focus; false when it is not reached.
    bool tabTo(QWidget* target)
    {
        for (int i = 0; i < 200; ++i) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from ? from : &window(), Qt::Key_Tab);
            settle();
            if (QApplication::focusWidget() == target)
                return true;
        }
        return false;
    }
    // The colour a painted button shows just inside its left edge.
    static QColor edge(QWidget* button)
    {
        const QImage image = button->grab().toImage();
        const double dpr = image.devicePixelRatio();
        return image.pixelColor(QPoint(int(3 * dpr), int(button->height() / 2.0 * dpr)));
    }
    // A user who moved through the sign-in form with Tab: Qt marks the window for good.
    void usedTabBefore()
    {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : &window(), Qt::Key_Tab);
        settle();
        ASSERT_TRUE(window().testAttribute(Qt::WA_KeyboardFocusChange));
    }
    void clickAt(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(test::click(widget));
        settle();
        test::finishAnimations(&window());
    }
};

TEST_F(FocusFill, TheDrawerMenuButtonAfterTheMouseAndAfterTab)
{
    startSignedIn();
    resizeWindow(800, 900);
    test::finishAnimations(&window());
    TopBarIconButton* menu = barButton("topBarSidebar");
    ASSERT_NE(menu, nullptr);
    const QColor resting = edge(menu);
    usedTabBefore();

    clickAt(menu);
    ASSERT_TRUE(switchValue("sidebar"));
    QWidget* characters = window().findChild<QWidget*>(QStringLiteral("nav:characters"));
    clickAt(characters);
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/characters"); }));
    test::finishAnimations(&window());
    EXPECT_EQ(filled(), QStringList()) << "a fill stayed after the mouse";
    EXPECT_EQ(edge(menu), resting);
    grabThemes(QStringLiteral("focus_fill_drawer_mouse"));

    ASSERT_TRUE(tabTo(menu));
    EXPECT_TRUE(showsKeyboardFocus(menu));
    EXPECT_NE(edge(menu), resting) << "Tab shows the fill";
    // A click anywhere takes it away again.
    QTest::mouseClick(currentPage(), Qt::LeftButton, {}, QPoint(400, 600));
    settle();
    EXPECT_FALSE(showsKeyboardFocus(menu));
    EXPECT_EQ(edge(menu), resting);
}

TEST_F(FocusFill, TheHubsBackArrowAfterTheMouseAndAfterTab)
{
    startSignedIn();
    const Campaign campaign = db().createCampaign(QStringLiteral("Rime"), QString());
    go(QStringLiteral("/campaigns/") + campaign.uuid);
    settle();
    usedTabBefore();
    QWidget* back = get(QStringLiteral("hubBack"));
    clickAt(back);
    ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/campaigns"); }));
    EXPECT_EQ(filled(), QStringList());
    EXPECT_EQ(focusShown().toStdString(), "");
    grabThemes(QStringLiteral("focus_fill_hub_back_mouse"));

    go(QStringLiteral("/campaigns/") + campaign.uuid);
    settle();
    back = get(QStringLiteral("hubBack"));
    ASSERT_TRUE(tabTo(back));
    EXPECT_TRUE(showsKeyboardFocus(back));
    EXPECT_EQ(filled().size(), 1) << filled().join(QLatin1Char(' ')).toStdString();
}

TEST_F(FocusFill, StartEncounterAfterTheMouseAndAfterTab)
{
    startSignedIn();
    db().createCampaign(QStringLiteral("Rime"), QString());
    go(QStringLiteral("/combat"));
    settle();
    usedTabBefore();
    clickAt(get(QStringLiteral("startEncounter")));
    EXPECT_EQ(filled(), QStringList()) << "the page that replaced the start card";
    EXPECT_EQ(focusShown().toStdString(), "") << "the control Qt handed the focus on to";
    grabThemes(QStringLiteral("focus_fill_start_encounter_mouse"));

    ASSERT_TRUE(click(QStringLiteral("combatEnd")));
    settle();
    QWidget* start = get(QStringLiteral("startEncounter"));
    ASSERT_TRUE(start && start->isVisible());
    ASSERT_TRUE(tabTo(start));
    EXPECT_EQ(FocusRing::instance()->target(), start) << "Tab rings the button";
}

// Controls that mark their own focus, clicked where they stay: the chips of a draw. A click
// leaves the focus on a chip and draws no mark; Shift+Tab draws it.
TEST_F(FocusFill, ChipsAfterTheMouseAndAfterTab)
{
    startSignedIn();
    go(QStringLiteral("/games/pick-card"));
    settle();
    usedTabBefore();
    const QList<ChoiceChip*> chips = currentPage()->findChildren<ChoiceChip*>();
    ASSERT_GE(chips.size(), 2);
    for (ChoiceChip* chip : chips) {
        clickAt(chip);
        ASSERT_EQ(QApplication::focusWidget(), chip);
        EXPECT_EQ(focusShown().toStdString(), "") << "after a click on " << chip->text().toStdString();
    }
    grabThemes(QStringLiteral("focus_fill_chip_mouse"));
    QTest::keyClick(chips.last(), Qt::Key_Backtab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), chips[chips.size() - 2]);
    EXPECT_FALSE(focusShown().isEmpty()) << "Shift+Tab to a chip marks it";
    grabThemes(QStringLiteral("focus_fill_chip_keys"));
}

} // namespace
} // namespace rurevuru
