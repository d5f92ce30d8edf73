#include "theme/text_label.h"

#include <QImage>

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

} // namespace
} // namespace rurevuru
