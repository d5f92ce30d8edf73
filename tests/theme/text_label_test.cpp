#include "theme/text_label.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/text_lines.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// The leftmost column holding ink in each band of lineHeight rows; -1 for a blank band.
QList<int> inkStarts(TextLabel& label, int lines, int lineHeight)
{
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.render(&image);
    QList<int> starts;
    for (int band = 0; band < lines; ++band) {
        int start = -1;
        for (int x = 0; x < image.width() && start < 0; ++x) {
            for (int y = band * lineHeight; y < qMin(image.height(), (band + 1) * lineHeight); ++y) {
                if (qGray(image.pixel(x, y)) < 160) {
                    start = x;
                    break;
                }
            }
        }
        starts << start;
    }
    return starts;
}

TEST(TextLabelTest, WrappedTextBreaksAtLineFeedsAndKeepsAnIndent)
{
    TextLabel single(QStringLiteral("First line"), TextRole::BodyMedium);
    single.setWordWrap(true);
    const int oneLine = single.heightForWidth(400);

    for (const QString& text :
         {QStringLiteral("First line\n    second"), QStringLiteral("First line\r\n    second")}) {
        TextLabel label(text, TextRole::BodyMedium);
        label.setFixedColor(Qt::black);
        label.setWordWrap(true);
        EXPECT_GT(label.heightForWidth(400), oneLine * 3 / 2) << "two lines";
        label.resize(400, label.heightForWidth(400));
        const QList<int> starts = inkStarts(label, 2, label.height() / 2);
        ASSERT_GE(starts.at(0), 0);
        EXPECT_GT(starts.at(1), starts.at(0) + 8) << "the second line starts after its four spaces";
    }
}

TEST(TextLabelTest, OneLineExactlyWhenTheWidthHoldsTheTextAndAgainAfterANewText)
{
    // Around the text's own width: one line from it on, two below it, whichever order the
    // widths are asked in, and a new text or font is measured afresh.
    TextLabel label(QStringLiteral("Night at the Mill"), TextRole::BodyMedium);
    label.setWordWrap(true);
    const int natural = label.sizeHint().width();
    const int oneLine = label.heightForWidth(10000);
    for (const int width : {natural + 2, natural - 30, natural + 1, natural - 2, natural + 40}) {
        const bool fits = width > natural;
        EXPECT_EQ(label.heightForWidth(width) == oneLine, fits) << "width " << width;
    }
    label.setText(QStringLiteral("Night at the Mill, and the long road home after it"));
    EXPECT_GT(label.heightForWidth(natural + 2), oneLine) << "the old text's width no longer holds it";
    label.setText(QStringLiteral("Mill"));
    ASSERT_EQ(label.heightForWidth(60), oneLine);
    label.setTextFont(appFont(60));
    EXPECT_GT(label.heightForWidth(60), label.heightForWidth(10000)) << "a larger font no longer fits";

    // Line feeds always break, however wide.
    TextLabel feeds(QStringLiteral("a\nb"), TextRole::BodyMedium);
    feeds.setWordWrap(true);
    EXPECT_GT(feeds.heightForWidth(10000), oneLine * 3 / 2);
}

QImage drawn(TextLabel& label)
{
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.render(&image);
    return image;
}

// A label measured, drawn, then given another text or width draws what a new label with
// that text draws at that width: lines kept from an earlier text or width never show.
TEST(TextLabelTest, DrawsTheLinesOfItsTextAtItsWidthAfterEachChange)
{
    const QString longText = QStringLiteral("Night at the Mill, and the long road home after it");
    struct Step
    {
        QString text;
        int width;
    };
    const Step steps[] = {
        {QStringLiteral("Night at the Mill"), 400}, // one line
        {longText, 400},                            // a new text at the same width
        {longText, 120},                            // the same text broken narrower
        {longText, 400},                            // and wider again
        {QStringLiteral("Mill"), 120},              // a short text where long lines were
        {longText.left(30), 120},
    };
    TextLabel label;
    label.setFixedColor(Qt::black);
    label.setWordWrap(true);
    for (const Step& step : steps) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 at %2").arg(step.text).arg(step.width)));
        label.setText(step.text);
        label.resize(step.width, label.heightForWidth(step.width));
        TextLabel fresh(step.text, TextRole::BodyMedium);
        fresh.setFixedColor(Qt::black);
        fresh.setWordWrap(true);
        fresh.resize(label.size());
        EXPECT_EQ(drawn(label), drawn(fresh));
    }
}

// The label of a case, made as its setup makes it, with black text at the case's size.
struct LabelCase
{
    const char* name;
    QSize size;
    std::function<void(TextLabel&)> setup;
};

std::unique_ptr<TextLabel> labelOf(const LabelCase& sample)
{
    auto label = std::make_unique<TextLabel>(
        QStringLiteral("Night at the Mill, and the long road home after it: 12 miles"), TextRole::BodyMedium);
    label->setFixedColor(Qt::black);
    sample.setup(*label);
    label->resize(sample.size);
    return label;
}

const std::vector<LabelCase>& labelCases()
{
    static const std::vector<LabelCase> cases{
        {"wrapped", {120, 120}, [](TextLabel& l) { l.setWordWrap(true); }},
        {"wrapped to two lines",
         {120, 60},
         [](TextLabel& l) {
             l.setWordWrap(true);
             l.setMaxLines(2);
         }},
        {"cut on one line", {150, 24}, [](TextLabel&) {}},
        {"centred", {420, 24}, [](TextLabel& l) { l.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); }},
        {"wrapped to the right",
         {160, 120},
         [](TextLabel& l) {
             l.setWordWrap(true);
             l.setAlignment(Qt::AlignRight);
         }},
        {"upper-cased", {520, 24}, [](TextLabel& l) { l.setUpperCase(true); }},
        {"tabular", {520, 24}, [](TextLabel& l) { l.setTabularFigures(true); }},
        {"overflowing", {80, 24}, [](TextLabel& l) { l.setOverflowVisible(true); }},
    };
    return cases;
}

// Shaped ahead of its paint, a label draws the very pixels it draws when its paint shapes it.
TEST(TextLabelTest, ShapedAheadItDrawsWhatItsOwnPaintDraws)
{
    loadAppFonts();
    for (const LabelCase& sample : labelCases()) {
        SCOPED_TRACE(sample.name);
        const auto ahead = labelOf(sample);
        ahead->shapeAhead();
        const auto plain = labelOf(sample);
        EXPECT_EQ(drawn(*ahead), drawn(*plain));
    }
}

// A change after the lines were shaped ahead (and before any paint) is what the paint draws:
// no line shaped for the text, width or font before shows.
TEST(TextLabelTest, AChangeAfterShapingAheadIsDrawnNotTheLinesShapedBefore)
{
    loadAppFonts();
    struct Change
    {
        const char* name;
        std::function<void(TextLabel&)> apply;
    };
    const Change changes[] = {
        {"another text", [](TextLabel& l) { l.setText(QStringLiteral("Home by the river road")); }},
        {"narrower", [](TextLabel& l) { l.resize(l.width() - 40, l.height()); }},
        {"wider", [](TextLabel& l) { l.resize(l.width() + 200, l.height()); }},
        {"another font", [](TextLabel& l) { l.setTextFont(AppTheme::textFont(TextRole::TitleLarge)); }},
        {"upper-cased", [](TextLabel& l) { l.setUpperCase(true); }},
        {"one line at most", [](TextLabel& l) { l.setMaxLines(1); }},
        {"to the right", [](TextLabel& l) { l.setAlignment(Qt::AlignRight); }},
        {"tabular", [](TextLabel& l) { l.setTabularFigures(true); }},
    };
    for (const LabelCase& sample : labelCases()) {
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << sample.name << ", then " << change.name);
            const auto ahead = labelOf(sample);
            ahead->shapeAhead();
            change.apply(*ahead);
            const auto plain = labelOf(sample);
            change.apply(*plain);
            EXPECT_EQ(drawn(*ahead), drawn(*plain));
        }
    }
}

// How many lines Qt's own text layout makes of the text at the width.
int layoutLines(const QString& text, const QFont& font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

TEST(TextLabelTest, LineCountsAgreeWithTheTextLayoutAroundTheTextsOwnWidth)
{
    // Texts whose last glyph reaches past its advance need more than their advance: a label
    // that has already met a wide width must not take that as proof they fit in less.
    loadAppFonts();
    struct Case
    {
        const char* family;
        int pixels;
        int weight;
        const char* text;
    };
    for (const Case& sample :
         {Case{"DejaVu Sans", 29, 400, "BK"}, Case{"DejaVu Sans", 29, 600, "BK"},
          Case{"DejaVu Sans", 25, 400, "Vfe eK"}, Case{"DejaVu Sans", 25, 600, "Vfe eK"},
          Case{"Inter", 16, 600, "wGFAY"}, Case{"Inter", 14, 400, "Night at the Mill"}}) {
        QFont font(QString::fromLatin1(sample.family));
        font.setPixelSize(sample.pixels);
        font.setWeight(QFont::Weight(sample.weight));
        const QString text = QString::fromLatin1(sample.text);
        const int advance = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
        for (int width = advance - 2; width <= advance + 4; ++width) {
            TextLabel label(text, TextRole::BodyMedium);
            label.setTextFont(font);
            label.setWordWrap(true);
            const int oneLine = label.heightForWidth(10000);
            const int height = label.heightForWidth(width);
            if (layoutLines(text, font, width) == 1)
                EXPECT_EQ(height, oneLine) << sample.text << " at " << width;
            else
                EXPECT_GT(height, oneLine) << sample.text << " at " << width;
        }
    }
}

// A counting time keeps its width whatever the digits: the timer and the check bonuses draw
// equal-width figures, where proportional ones would make the text jitter.
TEST(TextLabelTest, TabularFiguresKeepTheWidthWhateverTheDigits)
{
    loadAppFonts();
    TextLabel label(QStringLiteral("11:11"), TextRole::TitleMedium);
    const int ones = label.sizeHint().width();
    label.setText(QStringLiteral("80:08"));
    ASSERT_NE(label.sizeHint().width(), ones) << "the font's own figures differ in width";
    label.setTabularFigures(true);
    const int tabular = label.sizeHint().width();
    for (const char* text : {"11:11", "00:00", "47:59"}) {
        label.setText(QString::fromLatin1(text));
        EXPECT_EQ(label.sizeHint().width(), tabular) << text;
    }
}

} // namespace
} // namespace rurevuru

namespace rurevuru {

// Line breaks are kept across labels by text, font, width and line limit: a label of the
// same text in another font or with another limit never reads lines kept for a different one.
TEST(TextLabelTest, KeptLineBreaksFollowTheFontWidthAndLineLimit)
{
    loadAppFonts();
    const QString text = QStringLiteral("The harbour watch keeps its lanterns lit from dusk until the "
                                        "fishing boats are home, whatever the weather.");
    const QFont small = AppTheme::textFont(TextRole::BodySmall);
    const QFont large = AppTheme::textFont(TextRole::HeadlineLarge);
    const auto fresh = [&text](const QFont& font, qreal width) {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines)
            line.setLineWidth(width);
        layout.endLayout();
        return lines;
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "broken" : "kept");
        EXPECT_EQ(breakTextLines(text, small, 200).size(), fresh(small, 200));
        EXPECT_EQ(breakTextLines(text, large, 200).size(), fresh(large, 200));
        EXPECT_EQ(breakTextLines(text, small, 320).size(), fresh(small, 320));
        EXPECT_EQ(breakTextLines(text, large, 200, 2).size(), 2);
    }
    EXPECT_GT(fresh(large, 200), fresh(small, 200));
}

} // namespace rurevuru
