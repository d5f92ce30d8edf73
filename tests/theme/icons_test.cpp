#include "theme/app_fonts.h"
#include "theme/box_shadow_painter.h"
#include "theme/icons.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

TEST(AppFontsTest, VendoredFacesAreRegisteredOnce)
{
    EXPECT_TRUE(loadAppFonts());
    EXPECT_TRUE(loadAppFonts());
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QStringLiteral("Inter")));
    EXPECT_TRUE(families.contains(QStringLiteral("Playfair Display")));
    EXPECT_TRUE(families.contains(Icons::family(), Qt::CaseInsensitive));
    for (int weight : {400, 500, 600, 700}) {
        QFont font(QStringLiteral("Inter"));
        font.setWeight(QFont::Weight(weight));
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Inter")) << weight;
    }
}

TEST(IconsTest, NamesResolveThroughTheFontsOwnMap)
{
    struct Case
    {
        const char* name;
        char32_t codepoint;
    };
    const Case cases[] = {{"pin", 0xe259},           {"check", 0xe06c}, {"chevron-down", 0xe06d},
                          {"chevron-right", 0xe06f}, {"x", 0xe1b2},     {"circle-alert", 0xe077},
                          {"menu", 0xe115}};
    for (const Case& c : cases)
        EXPECT_EQ(IconId(c.name).codepoint(), c.codepoint) << c.name;
    EXPECT_TRUE(IconId("no-such-icon").isNull());
    EXPECT_EQ(IconId(char32_t(0xe259)), IconId("pin"));
    EXPECT_EQ(IconId("pin").glyph(), QString(QChar(0xe259)));
}

TEST(IconsTest, GlyphIsDrawnInsideItsBoxInTheGivenColour)
{
    const QPixmap pixmap = Icons::pixmap(IconName::close, 16, QColor(255, 0, 0), 1.0);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    int minX = 16, maxX = -1, minY = 16, maxY = -1;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 64)
                continue;
            ++inked;
            EXPECT_GT(pixel.red(), 200);
            minX = qMin(minX, x);
            maxX = qMax(maxX, x);
            minY = qMin(minY, y);
            maxY = qMax(maxY, y);
        }
    }
    EXPECT_GT(inked, 10);
    // The cross is centred: as much room on the left as on the right, above as below.
    EXPECT_LE(std::abs(minX - (15 - maxX)), 1);
    EXPECT_LE(std::abs(minY - (15 - maxY)), 1);
}

TEST(BoxShadowTest, ExtentCoversBlurAndOffset)
{
    const QMarginsF xs = BoxShadowPainter::shadowExtent(AppTokens::shadowXs(Qt::black));
    EXPECT_EQ(xs, QMarginsF(2, 1, 2, 3));
    const QMarginsF md = BoxShadowPainter::shadowExtent(AppTokens::shadowMd(Qt::black));
    EXPECT_EQ(md, QMarginsF(24, 16, 24, 32));
}

TEST(BoxShadowTest, ShadowDarkensBelowTheBoxOnly)
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        BoxShadowPainter::paint(painter, QRectF(10, 10, 40, 30), 8,
                                {{QColor(0, 0, 0, 128), QPointF(0, 6), 8, 0}});
    }
    EXPECT_LT(qGray(image.pixel(30, 44)), 250); // under the box's bottom edge
    EXPECT_EQ(qGray(image.pixel(30, 2)), 255);  // well above it
}

} // namespace
} // namespace rurevuru
