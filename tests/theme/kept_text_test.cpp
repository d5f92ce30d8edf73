/*
 * Draws sample texts on fresh images, once with QPainter::drawText and once through drawKeptText
 * or drawKeptTextAt, and requires equal images. The kept functions return true when they have
 * drawn the text; a false return leaves the image as it was and the drawing to the caller. The
 * first test repeats its samples over ratios, grounds and colours within one process, so glyphs
 * kept in an earlier pass are put to use under new conditions. The second test gives drawKeptText
 * what it must refuse.
 */
#include "theme/app_fonts.h"
#include "theme/kept_text.h"
#include "theme/type_role.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Sized in points, so its pixel size follows the resolution of what it is drawn on: at 96 dots per
// inch, 10.5 points give 10.5 × 96 / 72 = 14 pixels.
QFont pointFont()
{
    QFont font(QStringLiteral("Inter"));
    font.setPointSizeF(10.5);
    return font;
}

QFont serifFont()
{
    QFont font(QStringLiteral("Playfair Display"));
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont spacedFont()
{
    QFont font = roleFont(TypeRole::CaptionStrong);
    // Absolute spacing adds 0.6 pixels after each character, 6 pixels over the ten of "SPACED
    // OUT", so glyphs start at fractions of a pixel.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

// A text drawn again from its kept glyphs must be, pixel for pixel, the one drawText draws: at
// every alignment, in boxes that start inside a pixel, too narrow or too short for it (drawText
// then clips), from a point on its baseline, on an opaque ground and a transparent one, in
// another colour and at another pixel ratio than it was first kept at.
TEST(KeptTextTest, KeptTextDrawsThePixelsDrawTextDraws)
{
    // Without the program's fonts the named families would be replaced by others, and the
    // comparison would say nothing about the real ones.
    ASSERT_TRUE(loadAppFonts());
    struct Case
    {
        QString text;
        QFont font;
        int flags;
        QRectF box;
    };
    // The texts drawn with these flags hold no ampersand: the mnemonic flag alone must not cause a
    // refusal, while "&Save" in the next test does.
    const int centred = Qt::AlignCenter | Qt::TextShowMnemonic;
    // Fractional boxes fall differently at each ratio: a left edge of 3.5 lies at 3.5, 7 and 5.25
    // device pixels for ratios 1, 2 and 1.5.
    const Case cases[] = {
        {QStringLiteral("Level up"), roleFont(TypeRole::Label), centred, QRectF(0, 0, 90, 32)},
        {QStringLiteral("Jump to"), roleFont(TypeRole::Strong), centred, QRectF(3.5, 1.25, 71, 29)},
        {QStringLiteral("Cancel"), roleFont(TypeRole::Detail), Qt::AlignLeft | Qt::AlignVCenter,
         QRectF(2, 3, 120, 20)},
        {QStringLiteral("1,234"), roleFont(TypeRole::CaptionStrong), Qt::AlignRight | Qt::AlignVCenter,
         QRectF(0.5, 0, 60, 18)},
        {QStringLiteral("Trailing  "), roleFont(TypeRole::Label), Qt::AlignRight | Qt::AlignBottom,
         QRectF(1, 1, 100, 40)},
        {QStringLiteral("Élan, naïve façade"), pointFont(), Qt::AlignLeft | Qt::AlignTop,
         QRectF(0.3, 0.6, 140, 30)},
        {QStringLiteral("Too long for its box to hold"), roleFont(TypeRole::Label), centred,
         QRectF(4, 6, 70, 24)},
        {QStringLiteral("Short box"), roleFont(TypeRole::Strong), Qt::AlignLeft | Qt::AlignVCenter,
         QRectF(1, 10, 100, 9)},
        {QStringLiteral("Dungeon"), serifFont(), Qt::AlignHCenter | Qt::AlignTop, QRectF(0, 2.5, 130, 36)},
        {QStringLiteral("SPACED OUT"), spacedFont(), Qt::AlignLeading | Qt::AlignVCenter,
         QRectF(2, 2, 120, 20)},
        {QStringLiteral("Starts left of the picture"), roleFont(TypeRole::Label),
         Qt::AlignLeft | Qt::AlignVCenter, QRectF(-20.4, 5, 100, 20)},
        {QStringLiteral("No clip"), roleFont(TypeRole::Label), Qt::AlignCenter | Qt::TextDontClip,
         QRectF(20, 10, 10, 6)},
    };
    int drawnKept = 0;
    // The ratio changes slowest, so a text first kept at 1 is asked for again in both colours on
    // both grounds before 2 and then 1.5 come.
    for (const qreal ratio : {1.0, 2.0, 1.5}) {
        for (const bool opaque : {true, false}) {
            // The second colour is partly transparent, so its pixels also depend on how the glyphs
            // blend with the ground.
            for (const QColor& color : {QColor(20, 20, 30), QColor(200, 40, 90, 200)}) {
                for (const Case& c : cases) {
                    SCOPED_TRACE(QStringLiteral("'%1' at ratio %2, %3, %4")
                                     .arg(c.text)
                                     .arg(ratio)
                                     .arg(opaque ? "opaque" : "transparent")
                                     .arg(color.name(QColor::HexArgb))
                                     .toStdString());
                    // Both ways of drawing get a new image and painter with the same settings, so
                    // a difference can only come from the call passed in.
                    const auto draw = [&](auto text) {
                        // The size is in device pixels, 240 by 72 at ratio 1.5. With the ratio set
                        // before painting starts, the boxes keep their logical coordinates on a
                        // picture of 160 by 48.
                        QImage image(QSize(160, 48) * ratio, QImage::Format_ARGB32_Premultiplied);
                        image.setDevicePixelRatio(ratio);
                        image.fill(opaque ? QColor(250, 248, 240) : QColor(Qt::transparent));
                        QPainter painter(&image);
                        painter.setFont(c.font);
                        painter.setPen(color);
                        text(painter);
                        return image;
                    };
                    const QImage expected =
                        draw([&](QPainter& painter) { painter.drawText(c.box, c.flags, c.text); });
                    const QImage kept = draw([&](QPainter& painter) {
                        drawnKept += drawKeptText(painter, c.box, c.flags, c.text) ? 1 : 0;
                    });
                    EXPECT_EQ(kept, expected);
                    // From a point on its baseline, as the tabular figures draw digit by digit.
                    const QPointF baseline = c.box.topLeft() + QPointF(0.3, 0.7 * c.box.height());
                    const QImage expectedAt =
                        draw([&](QPainter& painter) { painter.drawText(baseline, c.text); });
                    const QImage keptAt = draw([&](QPainter& painter) {
                        drawnKept += drawKeptTextAt(painter, baseline, c.text) ? 1 : 0;
                    });
                    EXPECT_EQ(keptAt, expectedAt);
                }
            }
        }
    }
    // Two kept calls for each of 3 ratios, 2 grounds, 2 colours and 12 cases make 288, and each
    // must have reported that it drew the text itself.
    EXPECT_EQ(drawnKept, 2 * 3 * 2 * 2 * int(std::size(cases)));
}

// What a kept line cannot draw as drawText does is left to drawText, untouched.
TEST(KeptTextTest, WhatOneKeptLineCannotDrawIsLeftToDrawText)
{
    ASSERT_TRUE(loadAppFonts());
    QFont underlined = roleFont(TypeRole::Label);
    underlined.setUnderline(true);
    struct Case
    {
        // Printed when a check fails, to tell which reason for refusal was missed.
        const char* why;
        QString text;
        int flags;
        QFont font;
        qreal turn;
        Qt::LayoutDirection direction;
    };
    const QFont label = roleFont(TypeRole::Label);
    // Direction is tried from two sides: Latin text under a painter set right to left, and Hebrew
    // text under one set left to right. Either must be enough for a refusal.
    const Case cases[] = {
        {"mnemonic", QStringLiteral("&Save"), Qt::AlignCenter | Qt::TextShowMnemonic, label, 0,
         Qt::LeftToRight},
        {"two lines", QStringLiteral("One\nTwo"), Qt::AlignCenter, label, 0, Qt::LeftToRight},
        {"tab", QStringLiteral("A\tB"), Qt::AlignCenter | Qt::TextExpandTabs, label, 0, Qt::LeftToRight},
        {"wrapped", QStringLiteral("Words to wrap"), Qt::AlignLeft | Qt::TextWordWrap, label, 0,
         Qt::LeftToRight},
        {"justified", QStringLiteral("Wide"), Qt::AlignJustify, label, 0, Qt::LeftToRight},
        {"underlined", QStringLiteral("Link"), Qt::AlignLeft, underlined, 0, Qt::LeftToRight},
        {"turned", QStringLiteral("Turned"), Qt::AlignLeft, label, 30, Qt::LeftToRight},
        {"right to left", QStringLiteral("Mirrored"), Qt::AlignLeft, label, 0, Qt::RightToLeft},
        {"Hebrew", QString::fromUtf8("שלום"), Qt::AlignLeft, label, 0, Qt::LeftToRight},
        {"empty", QString(), Qt::AlignLeft, label, 0, Qt::LeftToRight},
    };
    for (const Case& c : cases) {
        QImage image(QSize(120, 60), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // QImage shares its pixels until one copy is written to, so this one stays white whatever
        // the painter does to the other.
        const QImage blank = image;
        QPainter painter(&image);
        painter.setFont(c.font);
        painter.setLayoutDirection(c.direction);
        painter.rotate(c.turn);
        EXPECT_FALSE(drawKeptText(painter, QRectF(0, 0, 120, 60), c.flags, c.text)) << c.why;
        // Ended before the image is read, so the comparison sees everything the painter wrote.
        painter.end();
        // The refusal has to come before the first pixel: a caller that then turns to drawText
        // would otherwise draw over part of the same text.
        EXPECT_EQ(image, blank) << c.why;
    }
}

} // namespace
} // namespace rurevuru
