/*
 * Checks how the application-wide style sheet shapes and paints scroll bars. Each test first
 * applies a theme through a ThemeController without animation, then builds a bar of fixed size.
 * One test asks the style for the bar's measurements; the other paints a bar into an image and
 * compares single pixels with colours worked out from the theme's tokens.
 */
#include "theme/app_style.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The colour `over` blended onto the opaque `under`.
QColor blended(const QColor& over, const QColor& under)
{
    // The result is opaque, so it can serve as `under` for a further layer. With alpha 0.35, a
    // channel of 0 over 255 gives 165.75, rounded to 166.
    const double a = over.alphaF();
    auto mix = [a](int top, int bottom) { return int(std::lround(top * a + bottom * (1 - a))); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()),
                  mix(over.blue(), under.blue()));
}

// Two steps of slack per channel absorb the rounding of 8-bit blending; alpha is not compared.
void expectNear(QRgb actual, const QColor& expected, const char* what)
{
    EXPECT_NEAR(qRed(actual), expected.red(), 2) << what;
    EXPECT_NEAR(qGreen(actual), expected.green(), 2) << what;
    EXPECT_NEAR(qBlue(actual), expected.blue(), 2) << what;
}

TEST(AppStyleTest, ScrollBarsAreThinWithoutButtonsThroughTheStyleSheet)
{
    ThemeController controller;
    controller.setTheme(AppTheme::light(), false);
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    QStyle* style = QApplication::style();

    for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        QScrollBar bar(orientation);
        // One step of page in a range of 100000 would give a handle under a pixel long, so the
        // minimum length must take over.
        bar.setRange(0, 100000);
        bar.setPageStep(1);
        bar.resize(orientation == Qt::Vertical ? QSize(8, 400) : QSize(400, 8));
        EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar), 8);
        const QSize hint = bar.sizeHint();
        EXPECT_EQ(orientation == Qt::Vertical ? hint.width() : hint.height(), 8);

        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = orientation;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.pageStep = bar.pageStep();
        // At the maximum the handle lies against the far end: 24 pixels in a bar of 400 cover 376
        // to 399.
        option.sliderPosition = bar.maximum();
        for (QStyle::SubControl line : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
            EXPECT_TRUE(bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, line, &bar).isEmpty());
        // A huge range keeps the handle at its minimum length, flush with the far end.
        const QRect handle =
            bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        EXPECT_EQ(orientation == Qt::Vertical ? handle.height() : handle.width(), 24);
        EXPECT_EQ(orientation == Qt::Vertical ? handle.bottom() : handle.right(), 399);
    }
}

// The bar is see-through: drawn over a card it shows the card's colour beneath, in both themes.
TEST(AppStyleTest, ScrollBarShowsGrooveAndHandleColoursOverWhatLiesBeneath)
{
    ThemeController controller;
    for (const ThemeData& theme : {AppTheme::light(), AppTheme::dark()}) {
        controller.setTheme(theme, false);
        const AppTokens& tokens = theme.tokens;
        const QColor groove = blended(withOpacity(tokens.muted, 0.40), tokens.card);
        // The handle lies on the groove, not directly on the card, so the groove must be blended
        // first.
        const QColor handle = blended(withOpacity(tokens.mutedForeground, 0.35), groove);

        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 1000);
        bar.setPageStep(100); // a 36-pixel handle at the top of a 400-pixel bar
        bar.resize(8, 400);
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(tokens.card);
        // Without DrawWindowBackground the card fill stays beneath the translucent bar.
        bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

        // The handle covers rows 0 to 35 (400 * 100 / 1100), so row 18 is its middle and row 200
        // is well clear of it.
        expectNear(image.pixel(4, 18), handle, "handle");
        expectNear(image.pixel(4, 200), groove, "groove");
        expectNear(image.pixel(4, 397), groove, "groove near its end");
        expectNear(image.pixel(0, 0), tokens.card, "rounded corner");
        expectNear(image.pixel(7, 399), tokens.card, "rounded corner");
    }
}

} // namespace
} // namespace rurevuru
