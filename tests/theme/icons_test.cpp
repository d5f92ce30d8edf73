/*
 * Checks fonts, icon glyphs and box shadows, mostly by drawing into off-screen images and reading
 * the pixels back. Icon names resolve to codepoints in the icon font, and those glyphs are then
 * drawn directly, as pixmaps or through cached icons. Where a faster drawing path exists, the same
 * picture is also made the plain way and the two are compared: glyphs must match exactly, shadows
 * to within one level per channel.
 */
#include "theme/app_fonts.h"
#include "theme/box_shadow_painter.h"
#include "theme/icons.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

TEST(AppFontsTest, VendoredFacesAreRegisteredOnce)
{
    EXPECT_TRUE(loadAppFonts());
    // Repeated on purpose: a later call must also report success, since callers may ask for the
    // fonts more than once.
    EXPECT_TRUE(loadAppFonts());
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QStringLiteral("Inter")));
    EXPECT_TRUE(families.contains(QStringLiteral("Playfair Display")));
    EXPECT_TRUE(families.contains(Icons::family(), Qt::CaseInsensitive));
    for (int weight : {400, 500, 600, 700}) {
        QFont font(QStringLiteral("Inter"));
        font.setWeight(QFont::Weight(weight));
        // QFontInfo reports the family actually matched, while QFont only repeats the one asked
        // for, so a substituted font shows up here at whichever weight lacks a face.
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
    // The codepoints lie in Unicode's private use area, where they mean something only within this
    // icon font. A font that assigns them differently needs this table changed too.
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
    // At ratio 1.0 the 16-unit icon is 16 pixels wide, which the fixed loop bounds below depend
    // on.
    const QPixmap pixmap = Icons::pixmap(IconName::close, 16, QColor(255, 0, 0), 1.0);
    // This format holds straight colour, not colour multiplied by alpha. A half-covered edge pixel
    // therefore still reads as strong red and passes the limit of 200.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    // The bounds start inverted, so the first inked pixel sets all four of them.
    int minX = 16, maxX = -1, minY = 16, maxY = -1;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Faint edge pixels are left out of both the colour check and the bounds.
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
    // With no ink the bounds would stay at 16 and -1, and 16 - (15 + 1) is 0, so the centring
    // checks alone would accept an empty picture.
    EXPECT_GT(inked, 10);
    // The cross is centred: as much room on the left as on the right, above as below.
    EXPECT_LE(std::abs(minX - (15 - maxX)), 1);
    // Ink in rows 4 to 11 gives 4 - (15 - 11) = 0, and rows 3 to 11 give -1, which is still
    // accepted: a glyph with an odd number of rows cannot be centred exactly in 16.
    EXPECT_LE(std::abs(minY - (15 - maxY)), 1);
}

// Icons are drawn once per glyph, size and colours, and each asks for what it is.
TEST(IconsTest, AnIconAskedAgainIsTheOneDrawnBeforeAndEachColourItsOwn)
{
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // The colour of the most inked pixel.
    const auto tint = [](const QIcon& icon, QIcon::Mode mode) {
        const QImage image = icon.pixmap(QSize(16, 16), 1.0, mode).toImage();
        // Starts at alpha 0, so any inked pixel replaces it. If nothing was drawn, the result has
        // no red or blue and the checks on it fail.
        QColor best(Qt::transparent);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() > best.alpha())
                    best = pixel;
            }
        }
        return best;
    };
    for (const bool labelled : {false, true}) {
        SCOPED_TRACE(labelled ? "button icon" : "icon");
        // Sends the same checks through both factories, so each has to keep the caching and colour
        // rules.
        const auto make = [&](IconId id, int size, const QColor& color, const QColor& disabled) {
            return labelled ? Icons::buttonIcon(id, size, color, disabled)
                            : Icons::icon(id, size, color, disabled);
        };
        const QIcon first = make(IconName::close, 16, red, blue);
        // Copies of one QIcon share a cache key and separately built ones do not, so equal keys
        // mean the earlier icon was returned. Each line after this changes a single argument,
        // showing that colour, disabled colour, size and glyph all count towards telling icons
        // apart.
        EXPECT_EQ(make(IconName::close, 16, red, blue).cacheKey(), first.cacheKey());
        EXPECT_NE(make(IconName::close, 16, blue, blue).cacheKey(), first.cacheKey());
        EXPECT_NE(make(IconName::close, 16, red, red).cacheKey(), first.cacheKey());
        EXPECT_NE(make(IconName::close, 20, red, blue).cacheKey(), first.cacheKey());
        EXPECT_NE(make(IconName::check, 16, red, blue).cacheKey(), first.cacheKey());
        // Each mode is drawn in its own colour.
        const QIcon solid = make(IconName::check, 16, red, blue);
        EXPECT_GT(tint(solid, QIcon::Normal).red(), 200);
        EXPECT_GT(tint(solid, QIcon::Disabled).blue(), 200);
    }
}

// The glyph is shaped once per size and drawn again from its glyphs: every pixel must be the
// one the text path draws, at any position in a pixel, on either pixel ratio, on an opaque
// window's background and on a transparent picture, moved or turned.
TEST(IconsTest, AKeptGlyphDrawsTheSamePixelsAsTheTextPath)
{
    // The reference drawing: ordinary text layout, centred in a square of the icon's size around
    // the middle of the box. For size 16 in the box at (3.5, 2.25) measuring 32 by 32, the centre
    // is (19.5, 18.25) and the square starts at (11.5, 10.25).
    const auto textPath = [](QPainter& painter, const QRectF& box, IconId icon, const QColor& color,
                             qreal size) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(Icons::font(size));
        painter.setPen(color);
        const QRectF glyphBox(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
        painter.drawText(glyphBox, Qt::AlignCenter, icon.glyph());
        painter.restore();
    };
    struct Case
    {
        const char* icon;
        qreal size;
        QRectF box;
    };
    // The cases mix whole and fractional origins, boxes larger than the glyph, a tall box, a
    // fractional size and one box that starts outside the picture and is clipped.
    const Case cases[] = {
        {IconName::close, 16, QRectF(0, 0, 16, 16)},         {IconName::check, 16, QRectF(3.5, 2.25, 32, 32)},
        {IconName::chevronRight, 14, QRectF(1.3, 0.7, 14, 14)}, {"search", 16, QRectF(10, 0, 16, 32)},
        {"chevrons-up-down", 14, QRectF(5, 9, 14, 14)},       {"menu", 20, QRectF(0.5, 0.5, 36, 36)},
        {IconName::pin, 12, QRectF(2, 2.6, 12, 12)},          {"circle-alert", 24, QRectF(0, 0.25, 24, 24)},
        {"star", 18, QRectF(0.1, 0.9, 18.5, 18.5)}, {"star", 18, QRectF(-9.3, -4.7, 18, 18)},           {IconName::chevronDown, 13.4, QRectF(1, 1, 16, 16)},
    };
    for (const qreal ratio : {1.0, 2.0, 1.25}) {
        for (const bool opaque : {true, false}) {
            for (const qreal turn : {0.0, 90.0}) {
                for (const Case& c : cases) {
                    SCOPED_TRACE(QStringLiteral("%1 at %2, ratio %3, %4, turned %5")
                                     .arg(QString::fromLatin1(c.icon))
                                     .arg(c.size)
                                     .arg(ratio)
                                     .arg(opaque ? "opaque" : "transparent")
                                     .arg(turn)
                                     .toStdString());
                    const auto draw = [&](auto paint) {
                        // The 48-unit side gives whole pixel sizes at every ratio used: 48, 96 and
                        // 60.
                        QImage image(QSize(48, 48) * ratio, QImage::Format_ARGB32_Premultiplied);
                        image.setDevicePixelRatio(ratio);
                        image.fill(opaque ? QColor(250, 248, 240) : QColor(Qt::transparent));
                        QPainter painter(&image);
                        // Turns about the middle of the picture: (24, 24) maps to itself, so the
                        // glyphs stay in view at 90 degrees.
                        painter.translate(24, 24);
                        painter.rotate(turn);
                        painter.translate(-24, -24);
                        paint(painter);
                        return image;
                    };
                    // Slightly transparent, so a path that ignored the colour's alpha or painted
                    // the glyph twice would give different pixels.
                    const QColor color(30, 60, 200, 230);
                    const QImage expected = draw([&](QPainter& painter) {
                        textPath(painter, c.box, IconId(c.icon), color, c.size);
                    });
                    const QImage kept = draw([&](QPainter& painter) {
                        Icons::paint(painter, c.box, IconId(c.icon), color, c.size);
                    });
                    // Compares with a picture on which nothing was painted, since two blank
                    // results would otherwise count as a match.
                    EXPECT_NE(expected, draw([](QPainter&) {}));
                    EXPECT_EQ(kept, expected);
                }
            }
        }
    }
}

TEST(BoxShadowTest, ExtentCoversBlurAndOffset)
{
    const QMarginsF xs = BoxShadowPainter::shadowExtent(AppTokens::shadowXs(Qt::black));
    EXPECT_EQ(xs, QMarginsF(2, 1, 2, 3));
    // The margins run left, top, right, bottom. Blur 24 with offset (0, 8) gives 24 at the sides,
    // 24 - 8 = 16 above and 24 + 8 = 32 below.
    const QMarginsF md = BoxShadowPainter::shadowExtent(AppTokens::shadowMd(Qt::black));
    EXPECT_EQ(md, QMarginsF(24, 16, 24, 32));
}

TEST(BoxShadowTest, ShadowDarkensBelowTheBoxOnly)
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        BoxShadowPainter::paint(painter, QRectF(10, 10, 40, 30), 8,
                                {{QColor(0, 0, 0, 128), QPointF(0, 6), 8, 0}});
    }
    // The box ends at y 40 and its shadow, moved down by 6, at 46, so row 44 is outside the box
    // but within the shadow. The moved shadow starts at 16 and its blur of 8 reaches up to row 8,
    // which leaves row 2 white.
    EXPECT_LT(qGray(image.pixel(30, 44)), 250); // under the box's bottom edge
    EXPECT_EQ(qGray(image.pixel(30, 2)), 255);  // well above it
}

// Large boxes draw their shadow from a small one's corners and edges; the picture must be
// the one a whole blur gives.
TEST(BoxShadowTest, SlicedShadowsMatchTheWholeBlur)
{
    struct Case
    {
        QSizeF box;
        qreal radius;
        BoxShadow shadow;
    };
    const QColor ink(20, 30, 60, 150);
    const Case cases[] = {
        {QSizeF(300, 200), 8, {ink, QPointF(0, 12), 24, 0}},
        {QSizeF(120, 90), 12, {ink, QPointF(0, 4), 8, 0}},
        {QSizeF(61, 61), 0, {ink, QPointF(0, 0), 3, 0}},
        {QSizeF(400, 48), 24, {ink, QPointF(0, 1), 2, 0}},
        {QSizeF(200, 150), 100, {ink, QPointF(0, 6), 18, 4}}, // radius past half the box
        {QSizeF(500, 40), 20, {ink, QPointF(0, 2), 16, 0}},   // too short to slice: whole
        {QSizeF(150.5, 90), 8, {ink, QPointF(0, 2), 6, 0}},   // a fraction of a pixel: whole
    };
    for (const Case& c : cases) {
        const QMarginsF extent = BoxShadowPainter::shadowExtent({c.shadow});
        // Placing the box at the left and top extent keeps the whole shadow inside the image. In
        // the first case the extent is 24, 12, 24, 36, so the box starts at (24, 12).
        const QRectF box(QPointF(extent.left(), extent.top()), c.box);
        // The spare two pixels leave room for fractional sizes and rounding at the far edges.
        const QSize canvas = (c.box.grownBy(extent).toSize() + QSize(2, 2));
        QImage painted(canvas, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            BoxShadowPainter::paint(painter, box, c.radius, {c.shadow});
        }
        QImage whole(canvas, QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            QPainter painter(&whole);
            const qreal spread = c.shadow.spread;
            // The spread enlarges the box and its corner radius before blurring: 200 by 150 with
            // spread 4 becomes 208 by 158, and radius 100 becomes 104.
            const QRectF grown = box.adjusted(-spread, -spread, spread, spread);
            const qreal margin = std::ceil(c.shadow.blur);
            // The blurred image carries a margin around the shape, so it is drawn that much up and
            // to the left. In the first case (24, 12) + (0, 12) - (24, 24) puts it at the origin.
            painter.drawImage(grown.topLeft() + c.shadow.offset - QPointF(margin, margin),
                              BoxShadowPainter::shadowImage(grown.size(), c.radius + spread, c.shadow));
        }
        int worst = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const QRgb a = painted.pixel(x, y);
                const QRgb b = whole.pixel(x, y);
                // Keeps the largest difference found in any channel of any pixel, so one bad seam
                // between slices is not averaged away.
                worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        // One level of difference is allowed for rounding when the slices are composed.
        EXPECT_LE(worst, 1) << c.box.width() << "x" << c.box.height() << " radius " << c.radius << " blur "
                            << c.shadow.blur;
    }
}

} // namespace
} // namespace rurevuru
