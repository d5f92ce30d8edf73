/*
 * Draws runs of plain and bold text as one wrapped paragraph with a fixed line height. The runs
 * are joined into a single string, and layOut() marks the bold stretches by character position.
 * Both heightForWidth() and paintEvent() break lines through layOut(), so the measured height
 * matches what is painted. Line counts are kept by width until setRuns() changes the text.
 */
#include "widgets/bold_runs_label.h"

#include "theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace rurevuru {

BoldRunsLabel::BoldRunsLabel(QList<TextRun> runs, const QFont& font, qreal lineHeight, TokenRef token,
                             QWidget* parent)
    : QWidget(parent), m_runs(std::move(runs)), m_font(font), m_lineHeight(lineHeight), m_token(token)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(plainText());
}

BoldRunsLabel::~BoldRunsLabel() = default;

void BoldRunsLabel::setRuns(QList<TextRun> runs)
{
    if (runs == m_runs)
        return;
    m_runs = std::move(runs);
    // The stored counts belong to the old text and would give wrong heights for the new one.
    m_lineCounts.clear();
    setAccessibleName(plainText());
    updateGeometry();
    update();
}

QString BoldRunsLabel::plainText() const
{
    QString text;
    for (const TextRun& run : m_runs)
        text += run.text;
    return text;
}

QFont BoldRunsLabel::boldFont() const
{
    QFont bold = m_font;
    bold.setWeight(QFont::Bold);
    return bold;
}

void BoldRunsLabel::setColorToken(TokenRef token)
{
    m_token = token;
    update();
}

qreal BoldRunsLabel::lineBox() const
{
    // pixelSize() is -1 for a font sized in points, and the point size is used then. A 14 pixel
    // font with line height 1.5 gives a box of 21.
    return m_font.pixelSize() > 0 ? m_font.pixelSize() * m_lineHeight : m_font.pointSizeF() * m_lineHeight;
}

int BoldRunsLabel::layOut(QTextLayout& layout, qreal width) const
{
    layout.setText(plainText());
    layout.setFont(m_font);
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const TextRun& run : m_runs) {
        if (run.bold && !run.text.isEmpty()) {
            QTextCharFormat format;
            format.setFontWeight(QFont::Bold);
            formats.append({start, int(run.text.size()), format});
        }
        // Plain and empty runs move the position on too. For a plain "Pay " followed by a bold
        // "now", the bold range starts at 4 and has length 3.
        start += int(run.text.size());
    }
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    const qreal box = lineBox();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax<qreal>(1, width));
        line.setPosition(QPointF(0, lines * box + (box - line.height()) / 2));
        ++lines;
    }
    layout.endLayout();
    // Reports at least one line, so an empty text still keeps the height of one.
    return qMax(1, lines);
}

int BoldRunsLabel::heightForWidth(int width) const
{
    auto it = m_lineCounts.constFind(width);
    int lines = 0;
    if (it != m_lineCounts.constEnd()) {
        lines = *it;
    } else {
        QTextLayout layout;
        lines = layOut(layout, width);
        m_lineCounts.insert(width, lines);
    }
    return int(std::ceil(lines * lineBox()));
}

QSize BoldRunsLabel::sizeHint() const
{
    // Measures the whole text in bold, so the hint leaves room whichever runs are bold. Beyond 480
    // the text is expected to wrap.
    const qreal wide = QFontMetricsF(boldFont()).horizontalAdvance(plainText());
    const int width = qMin(480, int(std::ceil(wide)));
    return {width, heightForWidth(width)};
}

QSize BoldRunsLabel::minimumSizeHint() const
{
    // A zero minimum width lets a layout narrow the label freely; the text then wraps into more
    // lines.
    return {0, int(std::ceil(lineBox()))};
}

void BoldRunsLabel::paintEvent(QPaintEvent*)
{
    QTextLayout layout;
    layOut(layout, width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(tokensFor(this).*m_token);
    layout.draw(&painter, QPointF(0, 0));
}

} // namespace rurevuru

#include "moc_bold_runs_label.cpp"
