/*
 * Drives the frame around the sign-in pages with mouse and key events and checks what comes of it:
 * the hidden server chooser, the language menu, the theme toggle, the split card, scrolling and
 * the footer links. A test starts the app through the shared rig, takes the live page or its
 * chrome, acts on a widget and lets the rig settle before it reads results. Choices are followed
 * from the widget into the providers, and for the server into the database too.
 */
#include "app/rurevuru_app.h"
#include "features/auth/api_env_switcher.h"
#include "features/auth/auth_chrome.h"
#include "features/auth/auth_split_page.h"
#include "features/auth/locale_switcher.h"
#include "features/auth/login_screen.h"
#include "features/auth/signup_screen.h"
#include "features/screen_rig.h"
#include "state/preference_providers.h"
#include "theme/text_label.h"
#include "ui/theme_toggle_button.h"
#include "widgets/app_menu_button.h"
#include "widgets/app_popup_menu.h"

#include <QScrollArea>
#include <QScrollBar>

namespace rurevuru {
namespace {

class SignInFrame : public test::ScreenRig
{
protected:
    // The login page has to be the current one, as its pointer is dereferenced directly. After a
    // move to /signup a test asks that page for its own chrome.
    AuthChrome* chrome() const { return page<LoginScreen>()->chrome(); }
    void tap(QWidget* widget, QPoint at)
    {
        // The point is relative to the widget's own top left corner, not to the window.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
};

TEST_F(SignInFrame, TheServerChooserShowsAfterTwentyTapsAnywhereInItsSquare)
{
    start();
    ApiEnvSwitcher* chooser = chrome()->serverChooser();
    EXPECT_EQ(chooser->geometry().topLeft(), QPoint(16, 16));
    EXPECT_EQ(chooser->size(), QSize(48, 48));
    // In a 48 pixel square the last pixel is 47, so these spots cover both ends and the middle.
    // Nineteen taps cycle through them: the first three are hit five times and the last four
    // times.
    const QList<QPoint> spots = {{1, 1}, {24, 24}, {47, 47}, {0, 46}};
    for (int i = 0; i < 19; ++i)
        tap(chooser, spots[i % spots.size()]);
    // Nineteen is one short of the threshold, so the count has to be exact here for the next tap
    // to prove it.
    EXPECT_FALSE(chooser->isRevealed());
    EXPECT_EQ(chooser->tapCount(), 19);

    tap(chooser, {10, 10});
    ASSERT_TRUE(chooser->isRevealed());
    AppMenuButton* button = chooser->button();
    EXPECT_EQ(button->toolTip(), QStringLiteral("Server"));
    EXPECT_EQ(button->text(), chooser->labelOf(ApiEnv::production));
    EXPECT_EQ(chooser->labelOf(ApiEnv::local), QStringLiteral("Local MySQL"));
    EXPECT_EQ(chooser->labelOf(ApiEnv::production), QStringLiteral("127.0.0.1"));

    // A further tap on the spot opens the menu instead of counting.
    tap(button, {10, 10});
    EXPECT_EQ(chooser->tapCount(), 20);
    AppPopupMenu* menu = chooser->shownMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->entries().size(), 2);
    EXPECT_EQ(menu->entries()[0].label, QStringLiteral("Local MySQL"));
    // Only the server in use gets the Select kind and the tick; the other one stays Plain.
    EXPECT_EQ(menu->entries()[0].kind, AppMenuEntry::Kind::Plain);
    EXPECT_EQ(menu->entries()[1].kind, AppMenuEntry::Kind::Select);
    EXPECT_TRUE(menu->entries()[1].selected);
    // Entry 0 is the local server. The choice has to reach the provider, the saved setting and the
    // button text.
    menu->choose(0);
    settle();
    EXPECT_EQ(state().read(apiEnvProvider).get(), ApiEnv::local);
    EXPECT_EQ(db().getSetting(QStringLiteral("api_env"), QString()), QStringLiteral("local"));
    EXPECT_EQ(button->text(), QStringLiteral("Local MySQL"));

    // Another sign-in page starts hidden again.
    go(QStringLiteral("/signup"));
    EXPECT_FALSE(page<SignupScreen>()->chrome()->serverChooser()->isRevealed());
}

TEST_F(SignInFrame, TheLanguageMenuTicksOnlyTheChosenLanguage)
{
    start();
    // With "auto" the button names the language in effect, while no entry counts as chosen.
    state().read(localeProvider).setLocale(QStringLiteral("auto"));
    settle();
    LocaleSwitcher* switcher = chrome()->localeSwitcher();
    EXPECT_EQ(switcher->text(), QStringLiteral("English"));
    EXPECT_EQ(switcher->toolTip(), QStringLiteral("Language"));
    AppPopupMenu* menu = switcher->openMenu();
    const QStringList names = {"English", "Español", "Français", "中文", "हिन्दी", "ไทย"};
    ASSERT_EQ(menu->entries().size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(menu->entries()[i].label, names[i]);
        EXPECT_EQ(menu->entries()[i].kind, AppMenuEntry::Kind::Plain) << "auto ticks nothing";
        EXPECT_EQ(menu->entries()[i].height, 32);
    }
    // Index 3 in names is 中文, so the provider must end up with "zh".
    menu->choose(3);
    settle();
    EXPECT_EQ(state().read(localeProvider).get(), QStringLiteral("zh"));
    EXPECT_EQ(switcher->text(), QStringLiteral("中文"));
    menu = switcher->openMenu();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(menu->entries()[i].selected, i == 3);
    // The menu must be gone before the keyboard part, or the check after Enter would pass on the
    // menu left open here.
    menu->layer()->dismiss();
    settle();
    EXPECT_EQ(switcher->shownMenu(), nullptr);

    switcher->setFocus();
    QTest::keyClick(switcher, Qt::Key_Return);
    settle();
    ASSERT_NE(switcher->shownMenu(), nullptr) << "Enter opens the menu too";
    switcher->shownMenu()->layer()->dismiss();
    settle();
}

TEST_F(SignInFrame, TheThemeToggleFollowsTheThemeInEffectNotTheStoredMode)
{
    start();
    ThemeModeController& mode = state().read(themeModeProvider);
    struct Case
    {
        // The brightness is forced before the click, the icon is what shows at that point, and the
        // stored mode is what one click must leave behind.
        Brightness inEffect;
        ThemeMode stored;
        QString icon;
    };
    for (const Case& c : {Case{Brightness::Light, ThemeMode::dark, "moon"},
                          Case{Brightness::Dark, ThemeMode::light, "sun"}}) {
        // Each round goes back to "system", because the click in the round before stored an
        // explicit mode.
        mode.setMode(ThemeMode::system);
        settle();
        // "system" resolves to whatever the platform says; here the test says it.
        root().themeController().setTheme(
            c.inEffect == Brightness::Dark ? AppTheme::dark() : AppTheme::light(), false);
        settle();
        ThemeToggleButton* toggle = chrome()->themeToggle();
        // The icon stands for the theme a click leads to: light in effect shows the moon, and the
        // click stores dark.
        EXPECT_EQ(toggle->iconName(), c.icon);
        EXPECT_EQ(toggle->toolTip(), QStringLiteral("Toggle theme"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        settle();
        EXPECT_EQ(mode.get(), c.stored);
    }
}

TEST_F(SignInFrame, TheCardSplitsFrom768PixelsOfWidth)
{
    // 768 is the first width that splits and 767, tried below, the last that does not.
    start(768, 900);
    AuthSplitPage* split = page<LoginScreen>()->splitPage();
    EXPECT_TRUE(split->isSplit());
    EXPECT_TRUE(split->brandPane()->isVisible());
    EXPECT_TRUE(split->tagline()->isVisible());
    EXPECT_EQ(split->cardBox().height(), 580);
    EXPECT_EQ(split->formPane()->width(), split->brandPane()->width());

    resizeWindow(767, 900);
    EXPECT_FALSE(split->isSplit());
    EXPECT_FALSE(split->brandPane()->isVisible());
    EXPECT_FALSE(split->tagline()->isVisible());
    EXPECT_LT(split->cardBox().height(), 580);

    resizeWindow(1440, 900);
    // The card stops growing at 960. Centred in 1440 it spans 240 to 1199, and the integer centre
    // of that is 719 against a half width of 720, hence the tolerance of 1.
    EXPECT_EQ(split->cardBox().width(), 960);
    EXPECT_NEAR(split->cardBox().center().x(), split->width() / 2, 1);
}

TEST_F(SignInFrame, AShortWindowScrollsTheWholePage)
{
    // At 640 high the page does not fit, so the bar gets a range to scroll.
    start(1440, 640);
    AuthSplitPage* split = page<LoginScreen>()->splitPage();
    QScrollBar* bar = split->scrollArea()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    settle();
    const QWidget* privacy = window().findChild<QWidget*>(QStringLiteral("auth-link-privacy"));
    ASSERT_NE(privacy, nullptr);
    // The link is mapped into viewport coordinates to be comparable with the viewport's rect;
    // contains() then holds only if the whole link is in view.
    const QRect shown = QRect(privacy->mapTo(split->scrollArea()->viewport(), QPoint(0, 0)), privacy->size());
    EXPECT_TRUE(split->scrollArea()->viewport()->rect().contains(shown));
}

TEST_F(SignInFrame, TheFooterLinksOpenThePublicPages)
{
    start();
    QTest::mouseClick(window().findChild<QWidget*>(QStringLiteral("auth-link-terms")), Qt::LeftButton);
    settle();
    EXPECT_EQ(path(), QStringLiteral("/terms"));
}

} // namespace
} // namespace rurevuru
