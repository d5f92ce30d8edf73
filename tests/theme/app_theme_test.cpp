#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "support/fake_seams.h"
#include "support/fake_timer_source.h"
#include "theme/button_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace rurevuru {
namespace {

TEST(AppThemeTest, WithoutAccentTheThemesCarryTheConstantSets)
{
    EXPECT_EQ(AppTheme::light().tokens, AppTokens::light());
    EXPECT_EQ(AppTheme::dark().tokens, AppTokens::dark());
    EXPECT_EQ(AppTheme::light().brightness, Brightness::Light);
    EXPECT_EQ(AppTheme::dark().brightness, Brightness::Dark);
    EXPECT_EQ(AppTheme::light(), AppTheme::light());
}

TEST(AppThemeTest, ForegroundOnAccentFollowsLuminance)
{
    struct Case
    {
        QRgb accent;
        QRgb expected;
    };
    const Case cases[] = {
        {0xFFFFFF00, 0xFF252525}, // yellow, L about 0.93
        {0xFF0000FF, 0xFFFAFAFA}, // blue, L 0.0722
        {0xFF00FF00, 0xFF252525}, // green, L 0.7152
        {0xFFFF0000, 0xFFFAFAFA}, // red, L 0.2126
        {0xFF01B96B, 0xFFFAFAFA}, // L exactly 0.55 stays light
        {0x0001B96C, 0xFF252525}, // just above 0.55; alpha plays no part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppTheme::onAccent(QColor::fromRgba(c.accent)).rgba(), c.expected) << std::hex << c.accent;
    }
}

TEST(AppThemeTest, AccentReplacesOnlyPrimaryRingAndSidebarPrimary)
{
    const QColor accent(0xFF, 0xFF, 0x00);
    const ThemeData theme = AppTheme::dark(accent);
    EXPECT_EQ(theme.tokens.primary, accent);
    EXPECT_EQ(theme.tokens.ring, accent);
    EXPECT_EQ(theme.tokens.sidebarPrimary, accent);
    EXPECT_EQ(theme.tokens.primaryForeground.rgba(), 0xFF252525u);
    EXPECT_EQ(theme.tokens.sidebarPrimaryForeground.rgba(), 0xFF252525u);
    EXPECT_EQ(theme.tokens.accent, AppTokens::dark().accent);
    EXPECT_EQ(theme.tokens.accentForeground, AppTokens::dark().accentForeground);
}

TEST(AppThemeTest, TextRoles)
{
    const TextStyle bodySmall = AppTheme::textStyle(TextRole::BodySmall, AppTokens::light());
    const TextStyle bodyMedium = AppTheme::textStyle(TextRole::BodyMedium, AppTokens::light());
    EXPECT_EQ(bodySmall.font.pixelSize(), bodyMedium.font.pixelSize());
    EXPECT_EQ(bodySmall.color, AppTokens::light().mutedForeground);
    EXPECT_EQ(bodyMedium.color, AppTokens::light().foreground);
    const TextStyle display = AppTheme::textStyle(TextRole::DisplayLarge, AppTokens::light());
    EXPECT_EQ(display.font.pixelSize(), 32);
    EXPECT_EQ(display.font.weight(), QFont::Bold);
    EXPECT_NEAR(display.font.letterSpacing(), -0.8, 0.02);
    EXPECT_DOUBLE_EQ(display.lineHeight, 1.15);
    EXPECT_EQ(AppTheme::textFont(TextRole::LabelSmall).pixelSize(), 12);
    EXPECT_EQ(AppTheme::textToken(TextRole::LabelMedium), &AppTokens::mutedForeground);
    EXPECT_EQ(AppTheme::textFont(TextRole::TitleMedium).family(), QStringLiteral("Inter"));
}

TEST(AppThemeTest, FilledButtonStateRule)
{
    const QColor primary = AppTokens::light().primary;
    const QColor hover = withOpacity(primary, 0.9);
    EXPECT_NEAR(AppTheme::overlay(true, true, primary, hover).alphaF(), 0.5, 1e-3);
    EXPECT_NEAR(AppTheme::overlay(true, false, primary, hover).alphaF(), 0.5, 1e-3);
    EXPECT_NEAR(AppTheme::overlay(false, true, primary, hover).alphaF(), 0.9, 1e-3);
    EXPECT_EQ(AppTheme::overlay(false, false, primary, hover), primary);
}

TEST(AppThemeTest, StyleSheetResolvesEveryColour)
{
    const QString light = AppTheme::styleSheet(AppTheme::light());
    const QString dark = AppTheme::styleSheet(AppTheme::dark());
    EXPECT_FALSE(light.contains(QStringLiteral("${")));
    EXPECT_FALSE(dark.contains(QStringLiteral("${")));
    // Drop-down fields: background in the light theme, card in the dark one.
    EXPECT_TRUE(light.contains(QStringLiteral("QComboBox {\n    background: #ffffffff;")));
    EXPECT_TRUE(dark.contains(QStringLiteral("QComboBox {\n    background: #ff262626;")));
    // A disabled filled button keeps primary at 50 %.
    EXPECT_TRUE(light.contains(QStringLiteral("background: #80252525; color: #fffafafa;")));
    const QString accented = AppTheme::styleSheet(AppTheme::light(QColor(0x63, 0x66, 0xF1)));
    EXPECT_TRUE(accented.contains(QStringLiteral("#ff6366f1")));
}

// Each rule of a theme's sheet is narrowed to the widgets of that look, on the widget the
// rule styles (the last compound of its selector), ahead of its other conditions, so that
// every rule gains the same one attribute and they rank against each other as before.
TEST(AppThemeTest, AScopedSheetNarrowsEverySelectorToTheLook)
{
    struct Case
    {
        const char* sheet;
        const char* scoped;
    };
    const Case cases[] = {
        {"QPushButton { color: red; }", R"(QPushButton[themeLook="dark"] { color: red; })"},
        {R"(QPushButton[variant="filled"]:hover, QToolButton:pressed { a: b; })",
         R"(QPushButton[themeLook="dark"][variant="filled"]:hover, QToolButton[themeLook="dark"]:pressed { a: b; })"},
        {"QComboBox QAbstractItemView { a: b; }", R"(QComboBox QAbstractItemView[themeLook="dark"] { a: b; })"},
        {"QScrollArea > QWidget#qt_scrollarea_viewport { a: b; }",
         R"(QScrollArea > QWidget[themeLook="dark"]#qt_scrollarea_viewport { a: b; })"},
        {"QMenu::item:disabled:selected { a: b; }", R"(QMenu[themeLook="dark"]::item:disabled:selected { a: b; })"},
        {R"(QLineEdit[variant="a b"] { a: b; })", R"(QLineEdit[themeLook="dark"][variant="a b"] { a: b; })"},
        {"/* a note { with a brace */\nQFrame { a: b; }\nQLabel { c: d; }",
         "/* a note { with a brace */\nQFrame[themeLook=\"dark\"] { a: b; }\nQLabel[themeLook=\"dark\"] { c: d; }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        EXPECT_EQ(AppTheme::scopedStyleSheet(QString::fromUtf8(c.sheet), u"dark"), QString::fromUtf8(c.scoped));
    }
    // The paired sheet holds both looks' colours, each under its own look.
    const QString paired = AppTheme::pairedStyleSheet(AppTheme::light(), AppTheme::dark());
    EXPECT_TRUE(paired.contains(QStringLiteral("QComboBox[themeLook=\"light\"] {\n    background: #ffffffff;")));
    EXPECT_TRUE(paired.contains(QStringLiteral("QComboBox[themeLook=\"dark\"] {\n    background: #ff262626;")));
}

TEST(AppThemeTest, OverlayShadowColour)
{
    EXPECT_NEAR(AppTheme::dark().overlayShadowColor.alphaF(), 0.55, 1e-2);
    EXPECT_NEAR(AppTheme::light().overlayShadowColor.alphaF(), 0.14, 1e-2);
    EXPECT_EQ(AppTheme::light().overlayShadowColor.rgb(), QColor(Qt::black).rgb());
}

// The drop-down chevron is drawn once per colour into the folder it is kept in: a start
// that finds it there draws nothing, and a theme with another colour gets a file of its own.
TEST(AppThemeTest, SheetImagesAreDrawnOncePerLookAndKept)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("cache/theme"));
    const auto pictures = [&] {
        return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    };
    ASSERT_TRUE(AppTheme::writeSheetImages(AppTheme::light(), folder));
    const QStringList written = pictures();
    ASSERT_EQ(written.size(), 1);
    const QString file = QDir(folder).filePath(written.front());
    EXPECT_FALSE(QImage(file).isNull());
    EXPECT_EQ(QImage(file).size(), QSize(32, 32));
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_TRUE(AppTheme::styleSheet(AppTheme::light(), folder).contains(file));

    // Kept: a second start leaves the file as it is.
    {
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::Append));
        kept.write("kept");
    }
    const qint64 size = QFileInfo(file).size();
    ASSERT_TRUE(AppTheme::writeSheetImages(AppTheme::light(), folder));
    EXPECT_EQ(QFileInfo(file).size(), size);
    EXPECT_EQ(pictures(), written);

    ASSERT_TRUE(AppTheme::writeSheetImages(AppTheme::dark(), folder));
    EXPECT_EQ(pictures().size(), 2);
    EXPECT_FALSE(AppTheme::styleSheet(AppTheme::dark(), folder).contains(file));

    // A folder that cannot be made gives a sheet without the picture, not a broken one.
    QFile blocker(home.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(
        AppTheme::writeSheetImages(AppTheme::light(), home.filePath(QStringLiteral("blocked/theme"))));
}

class ThemeControllerTest : public ::testing::Test
{
protected:
    ThemeControllerTest() { timers.moveAlong(clock); }

    test::FakeClock clock;
    test::FakeTimerSource timers;
    ThemeController controller{clock, timers};
};

TEST_F(ThemeControllerTest, ChangeMovesTheColoursOver200Milliseconds)
{
    controller.setTheme(AppTheme::light(), false);
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int changes = 0;
    QObject::connect(&controller, &ThemeController::tokensChanged, [&] { ++changes; });

    controller.setTheme(AppTheme::dark(), true);
    // The new theme is in force at once; the screen moves towards it.
    EXPECT_TRUE(controller.isAnimating());
    EXPECT_TRUE(isDarkTheme(&window));
    EXPECT_EQ(controller.tokens(), AppTokens::dark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), AppTokens::dark().background);
    EXPECT_EQ(window.findChildren<QWidget*>().size(), 1); // the fading picture of the old look
    // The frames, and the new look drawn beneath the old one a band a turn.
    EXPECT_EQ(timers.pendingIntervals(), (std::vector<std::int64_t>{0, ThemeController::kFrameMs}));
    timers.advance(std::chrono::milliseconds(90));
    const AppTokens midway = controller.displayedTokens();
    EXPECT_NE(midway, AppTokens::light());
    EXPECT_NE(midway, AppTokens::dark());
    EXPECT_GT(midway.background.redF(), AppTokens::dark().background.redF());
    EXPECT_LT(midway.background.redF(), AppTokens::light().background.redF());
    EXPECT_EQ(midway, AppTokens::light().lerp(AppTokens::dark(), 90.0 / ThemeController::kTransitionMs));

    // Still moving just before the end; the first frame after it settles on the new set.
    timers.advance(std::chrono::milliseconds(ThemeController::kTransitionMs - 1 - 90));
    EXPECT_TRUE(controller.isAnimating());
    EXPECT_EQ(window.findChildren<QWidget*>().size(), 1);
    timers.advance(std::chrono::milliseconds(ThemeController::kFrameMs));
    EXPECT_FALSE(controller.isAnimating());
    EXPECT_EQ(controller.displayedTokens(), AppTokens::dark());
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(timers.pendingDelays().empty());
    EXPECT_GE(changes, 3);
}

// The fade covers the window whole and draws the new look itself, so nothing beneath is
// painted for each frame; what it shows at its end is what the window paints in the new
// look, and it uncovers a tall window a band a turn.
TEST_F(ThemeControllerTest, TheFadeShowsTheWindowsOwnNewLookAndUncoversItInBands)
{
    controller.setTheme(AppTheme::light(), false);
    QWidget window;
    window.resize(320, 520);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Session notes")));
    layout->addWidget(new QLineEdit(QStringLiteral("The ferryman owes a favour")));
    auto* button = new QPushButton(QStringLiteral("Save"));
    button->setProperty("variant", QStringLiteral("filled"));
    layout->addWidget(button);
    layout->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage oldLook = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    controller.setTheme(AppTheme::dark(), true);
    ASSERT_EQ(window.findChildren<QWidget*>().size(), 4);
    QWidget* overlay = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->metaObject() == &QWidget::staticMetaObject) // the picture, a plain widget
            overlay = child;
    }
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(overlay->geometry(), window.rect());

    // The old look stands, painted or not, before the window is restyled beneath and once
    // its new look is drawn (the old look taken from the window's own pixels meanwhile).
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        QApplication::processEvents();
        EXPECT_TRUE(window.grab().toImage().convertToFormat(QImage::Format_RGB32) == oldLook);
        timers.advance(std::chrono::milliseconds(0));
    }

    // Just before the end the old look is all but gone: the window shows the overlay's
    // picture of the new look under what is left of the old one.
    timers.advance(std::chrono::milliseconds(ThemeController::kTransitionMs - 1));
    ASSERT_TRUE(controller.isAnimating());
    const QImage covered = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(overlay->isHidden());

    // The last frame starts the uncovering; the overlay goes once it has uncovered all.
    QPointer<QWidget> watched(overlay);
    int uncovering = 0;
    while (watched && uncovering < 10) {
        timers.advance(std::chrono::milliseconds(ThemeController::kFrameMs));
        ++uncovering;
    }
    EXPECT_TRUE(watched.isNull());
    EXPECT_FALSE(controller.isAnimating());
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(covered.size(), shown.size());
    // The last frame drawn before the end left the old look at this weight.
    const int lastFrame = (ThemeController::kTransitionMs - 1) / ThemeController::kFrameMs *
                          ThemeController::kFrameMs;
    const double left = 1.0 - double(lastFrame) / ThemeController::kTransitionMs;
    auto mix = [left](int fresh, int old) { return fresh * (1.0 - left) + old * left; };
    double worst = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = covered.pixel(x, y), b = shown.pixel(x, y), o = oldLook.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - mix(qRed(b), qRed(o))),
                              std::abs(qGreen(a) - mix(qGreen(b), qGreen(o))),
                              std::abs(qBlue(a) - mix(qBlue(b), qBlue(o)))});
        }
    }
    EXPECT_LE(worst, 2.0);
    EXPECT_NE(shown.pixel(2, 2), QColor(AppTokens::light().background).rgb());
    EXPECT_TRUE(timers.pendingDelays().empty());
}

// A change made while another one runs starts from the colours on screen, not from
// either end, so the screen never jumps.
TEST_F(ThemeControllerTest, ChangeDuringAChangeStartsFromTheColoursOnScreen)
{
    controller.setTheme(AppTheme::light(), false);
    controller.setTheme(AppTheme::dark(), true);
    timers.advance(std::chrono::milliseconds(100));
    const AppTokens shown = controller.displayedTokens();

    controller.setTheme(AppTheme::light(), true);
    EXPECT_EQ(controller.displayedTokens(), shown);
    timers.advance(std::chrono::milliseconds(50));
    EXPECT_EQ(controller.displayedTokens(), shown.lerp(AppTokens::light(), 0.25));
    timers.advance(std::chrono::milliseconds(ThemeController::kTransitionMs));
    EXPECT_FALSE(controller.isAnimating());
    EXPECT_EQ(controller.displayedTokens(), AppTokens::light());
}

TEST_F(ThemeControllerTest, ChangeWithoutAnimationIsImmediate)
{
    controller.setTheme(AppTheme::dark(), false);
    EXPECT_FALSE(controller.isAnimating());
    EXPECT_EQ(controller.displayedTokens(), AppTokens::dark());
    controller.setAppearance(Brightness::Light, QColor(0xFF, 0xFF, 0x00), false);
    EXPECT_EQ(controller.tokens().primary, QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(controller.tokens().primaryForeground.rgba(), 0xFF252525u);
}

TEST_F(ThemeControllerTest, ThemedControlsHaveTheSharedHeights)
{
    controller.setTheme(AppTheme::light(), false);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* outlined = new QPushButton(QStringLiteral("Cancel"));
    auto* filled = new QPushButton(QStringLiteral("Continue"));
    setButtonVariant(filled, ButtonVariant::Filled);
    auto* small = new QPushButton(QStringLiteral("Edit"));
    setButtonSize(small, ButtonSize::Small);
    auto* icon = new QPushButton;
    setButtonVariant(icon, ButtonVariant::Icon);
    auto* field = new QLineEdit;
    for (QWidget* w :
         {static_cast<QWidget*>(outlined), static_cast<QWidget*>(filled), static_cast<QWidget*>(small),
          static_cast<QWidget*>(icon), static_cast<QWidget*>(field)})
        layout->addWidget(w, 0, Qt::AlignLeft);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(outlined->height(), 36);
    EXPECT_EQ(filled->height(), 36);
    EXPECT_EQ(small->height(), 32);
    EXPECT_EQ(icon->size(), QSize(36, 36));
    EXPECT_EQ(field->height(), 36);
}

} // namespace
} // namespace rurevuru
