/*
 * Builds labels from lists of runs and holds their line counts, heights, text widths and link
 * clicks to values worked out beside them. Expected widths come from QFontMetricsF on the label's
 * own font, so the checks follow whatever font is in use. Heights rest on font size times line
 * height times line count, rounded up. The link test turns text widths into mouse positions, asks
 * linkAt about them, and then clicks the same points.
 */
#include "support/ui/widget_driver.h"
#include "theme/app_theme.h"
#include "widgets/text_runs_label.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace rurevuru {
namespace {

TEST(TextRunsLabel, RunsShowAsWrittenAndLineFeedsBreakLines)
{
    TextRunsLabel label;
    label.setTextFont(appFont(14));
    label.setLineHeight(1.5);
    const QList<TextRun> runs{{QStringLiteral("<b>x</b> &amp; "), false},
                              {QStringLiteral("<img src=y>"), true},
                              {QStringLiteral("\n<"), false}};
    label.setRuns(runs);
    EXPECT_EQ(label.runs(), runs);
    EXPECT_EQ(label.text(), QStringLiteral("<b>x</b> &amp; <img src=y>\n<"));
    // Wide enough for any line: the line feed alone makes the second line.
    EXPECT_EQ(label.lineCountAt(2000), 2);
    // Two lines of 14 * 1.5 = 21 make 42.
    EXPECT_EQ(label.heightForWidth(2000), int(std::ceil(14 * 1.5 * 2)));

    // A long text wraps more at a narrower width, and the same width gives the same answer.
    label.setRuns(
        {{QString(40, QLatin1Char('w')) + QStringLiteral(" word word word word word word"), false}});
    // Forty letters without a space cannot fit in 120, so both the word itself and the words after
    // it add lines.
    const int narrow = label.lineCountAt(120);
    EXPECT_GT(narrow, label.lineCountAt(600));
    EXPECT_EQ(label.lineCountAt(120), narrow);
    EXPECT_EQ(label.heightForWidth(120), int(std::ceil(14 * 1.5 * narrow)));
    // A word longer than the width is broken anywhere rather than overflowing.
    EXPECT_GE(narrow, 3);
}

TEST(TextRunsLabel, BoldRunsTakeTheBoldWidth)
{
    TextRunsLabel plain;
    TextRunsLabel bold;
    const QString text = QStringLiteral("Keen hearing and smell, and pack tactics");
    plain.setRuns({{text, false}});
    bold.setRuns({{text, true}});
    const QFontMetricsF regular(plain.textFont());
    // Rounding up and adding 2 gives the regular text just enough room for one line, so only the
    // extra width of the bold glyphs can force the second.
    const int width = int(std::ceil(regular.horizontalAdvance(text))) + 2;
    EXPECT_EQ(plain.lineCountAt(width), 1);
    EXPECT_EQ(bold.lineCountAt(width), 2) << "bold glyphs are wider than regular ones";
}

TEST(TextRunsLabel, ALinkRunAnswersClicksOnItsOwnTextOnly)
{
    TextRunsLabel label;
    label.setTextFont(appFont(14));
    label.setRuns({{QStringLiteral("Go to ")},
                   {QStringLiteral("the list"), false, false, QStringLiteral("/list")},
                   {QStringLiteral(" now.")}});
    // The height comes from the same width the label gets, so half of it falls inside the line of
    // text.
    label.resize(400, label.heightForWidth(400));
    label.show();
    const QFontMetricsF metrics(label.textFont());
    const int y = label.height() / 2;
    const QPoint before(int(metrics.horizontalAdvance(QStringLiteral("Go"))), y);
    // "Go to th" ends two letters into the link's run, while "Go" above ends inside the plain run
    // before it.
    const QPoint on(int(metrics.horizontalAdvance(QStringLiteral("Go to th"))), y);
    EXPECT_EQ(label.linkAt(before), QString());
    EXPECT_EQ(label.linkAt(on), QStringLiteral("/list"));
    EXPECT_EQ(label.linkAt(QPoint(399, y)), QString()) << "past the end of the text";

    QSignalSpy activated(&label, &TextRunsLabel::linkActivated);
    QTest::mouseClick(&label, Qt::LeftButton, {}, before);
    EXPECT_EQ(activated.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton, {}, on);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.front().front().toString(), QStringLiteral("/list"));
    // Pressed on the link and let go beside it: no click.
    QTest::mousePress(&label, Qt::LeftButton, {}, on);
    // The count stays at the one click made earlier, since press and release must both fall on the
    // link.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, before);
    EXPECT_EQ(activated.count(), 1);

    // A label without links leaves the mouse alone.
    TextRunsLabel plain;
    plain.setRuns({{QStringLiteral("Go to the list"), false, true}});
    EXPECT_FALSE(plain.hasMouseTracking());
    EXPECT_EQ(plain.linkAt(QPoint(10, 5)), QString());
}

} // namespace
} // namespace rurevuru
