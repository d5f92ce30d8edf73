#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/app_icon_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace rurevuru {
namespace {

// The colour `over` blended onto the opaque `under`.
QColor blended(const QColor& over, const QColor& under)
{
    const double a = over.alphaF();
    auto mix = [a](int top, int bottom) { return int(std::lround(top * a + bottom * (1 - a))); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()),
                  mix(over.blue(), under.blue()));
}

int distance(QRgb a, const QColor& b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// How far the strongest pixel of the image stands from the given colour.
int inkContrast(const QImage& image, const QColor& against)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, distance(image.pixel(x, y), against));
    }
    return best;
}

enum class Kind { Fill, Glyph };

struct ButtonCase
{
    const char* name;
    Kind kind;
    std::function<QAbstractButton*()> make;
};

const std::vector<ButtonCase>& cases()
{
    static const std::vector<ButtonCase> list{
        {"filled", Kind::Fill,
         [] { return appButton(QStringLiteral("Save"), {.variant = ButtonVariant::Filled}); }},
        {"destructive", Kind::Fill,
         [] { return appButton(QStringLiteral("Delete"), {.variant = ButtonVariant::Destructive}); }},
        {"outlined", Kind::Glyph, [] { return appButton(QStringLiteral("Cancel")); }},
        {"ghost", Kind::Glyph,
         [] {
             return appButton(QStringLiteral("Remove"),
                              {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
         }},
        {"outlined with icon", Kind::Glyph,
         [] { return appButton(QStringLiteral("Calendar"), {.icon = IconId("calendar")}); }},
        {"icon", Kind::Glyph,
         [] {
             auto* button = new QToolButton;
             button->setIcon(Icons::icon(IconId("menu"), 16, tokensFor(button).foreground));
             return button;
         }},
        {"painted icon", Kind::Glyph,
         [] { return new AppIconButton(IconId("arrow-up"), QStringLiteral("Move up"), 32); }},
    };
    return list;
}

class AppButtonTest : public ::testing::TestWithParam<Brightness>
{
protected:
    void SetUp() override
    {
        const bool dark = GetParam() == Brightness::Dark;
        controller.setTheme(dark ? AppTheme::dark() : AppTheme::light(), false);
    }

    // The button alone on the page background, enabled or not.
    QImage picture(QAbstractButton* button, bool enabled)
    {
        QWidget window;
        window.setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(button);
        button->setEnabled(enabled);
        window.show();
        QApplication::processEvents();
        QImage image = window.grab(button->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        layout->removeWidget(button);
        button->setParent(nullptr);
        return image;
    }

    ThemeController controller;
};

TEST_P(AppButtonTest, EveryVariantDrawsItsDisabledState)
{
    const AppTokens& tokens = controller.theme().tokens;
    for (const ButtonCase& item : cases()) {
        SCOPED_TRACE(item.name);
        std::unique_ptr<QAbstractButton> button(item.make());
        const QImage enabled = picture(button.get(), true);
        const QImage disabled = picture(button.get(), false);
        ASSERT_FALSE(enabled.isNull());
        if (item.kind == Kind::Fill) {
            // The fill fades to half its opacity over the page; the label keeps its colour.
            const QColor base = QString::fromLatin1(item.name) == QLatin1String("filled")
                                    ? tokens.primary
                                    : tokens.destructive;
            const QPoint inside(4, enabled.height() / 2);
            EXPECT_LE(distance(enabled.pixel(inside), base), 6);
            EXPECT_LE(distance(disabled.pixel(inside), blended(withOpacity(base, 0.5), tokens.background)),
                      6);
            continue;
        }
        // The text or glyph recedes towards the page but stays readable.
        const int before = inkContrast(enabled, tokens.background);
        const int after = inkContrast(disabled, tokens.background);
        EXPECT_GT(before, 200);
        EXPECT_LT(after, before * 6 / 10);
        EXPECT_GT(after, 60);
    }
}

TEST_P(AppButtonTest, DisabledPaintedButtonIgnoresHover)
{
    AppIconButton button(IconId("arrow-up"), QStringLiteral("Move up"), 32);
    const QImage resting = picture(&button, false);
    QEnterEvent enter(QPointF(16, 16), QPointF(16, 16), QPointF(16, 16));
    QApplication::sendEvent(&button, &enter);
    const QImage hovered = picture(&button, false);
    EXPECT_EQ(resting, hovered);
}

TEST_P(AppButtonTest, IconSitsTheIconGapBeforeItsLabel)
{
    std::unique_ptr<QAbstractButton> button(appButton(QStringLiteral("H"), {.icon = IconId("square")}));
    const QImage image = picture(button.get(), true);
    const QColor page = controller.theme().tokens.background;
    // Columns with ink between the borders, in runs: the glyph, then the letter.
    std::vector<bool> ink(image.width(), false);
    for (int x = 2; x < image.width() - 2; ++x) {
        for (int y = 4; y < image.height() - 4; ++y)
            ink[x] = ink[x] || distance(image.pixel(x, y), page) > 150;
    }
    int glyphEnd = -1;
    int letterStart = -1;
    for (int x = 1; x < image.width(); ++x) {
        if (ink[x - 1] && !ink[x] && glyphEnd < 0)
            glyphEnd = x;
        else if (!ink[x - 1] && ink[x] && glyphEnd >= 0 && letterStart < 0)
            letterStart = x;
    }
    ASSERT_GE(glyphEnd, 0);
    ASSERT_GE(letterStart, 0);
    // The glyph fills its box; the letter's side bearing may add a pixel or two.
    EXPECT_GE(letterStart - glyphEnd, space::iconGap);
    EXPECT_LE(letterStart - glyphEnd, space::iconGap + 3);
}

// Labels and glyphs are drawn from what was kept at their first paint: a button painted before
// a theme change must look, after it, as one made in the new theme, and as itself again once
// the theme is back.
TEST_P(AppButtonTest, AButtonPaintedBeforeAThemeChangeLooksAsOneMadeAfterIt)
{
    const Brightness other = GetParam() == Brightness::Dark ? Brightness::Light : Brightness::Dark;
    const auto setTheme = [this](Brightness brightness) {
        controller.setTheme(brightness == Brightness::Dark ? AppTheme::dark() : AppTheme::light(), false);
        QApplication::processEvents();
    };
    for (const ButtonCase& item : cases()) {
        // That case's glyph is drawn once, in the colour of the theme it was made in.
        if (QLatin1String(item.name) == QLatin1String("icon"))
            continue;
        SCOPED_TRACE(item.name);
        std::unique_ptr<QAbstractButton> early(item.make());
        const QImage before = picture(early.get(), true);
        setTheme(other);
        const QImage changed = picture(early.get(), true);
        std::unique_ptr<QAbstractButton> late(item.make());
        EXPECT_EQ(changed, picture(late.get(), true));
        EXPECT_NE(changed, before);
        setTheme(GetParam());
        EXPECT_EQ(picture(early.get(), true), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, AppButtonTest, ::testing::Values(Brightness::Light, Brightness::Dark));

} // namespace
} // namespace rurevuru
