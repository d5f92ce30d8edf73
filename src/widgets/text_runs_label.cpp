#include "widgets/text_runs_label.h"

#include "theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace rurevuru {
namespace {

qreal pixelSizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

} // namespace

TextRunsLabel::TextRunsLabel(QWidget* parent) : QWidget(parent)
{
    m_font = AppTheme::textFont(TextRole::BodyMedium);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

TextRunsLabel::~TextRunsLabel() = default;

void TextRunsLabel::setRuns(const QList<TextRun>& runs)
{
    if (runs == m_runs)
        return;
    m_runs = runs;
    m_text.clear();
    for (const TextRun& run : m_runs)
        m_text += run.text;
    changed();
}

void TextRunsLabel::setTextFont(const QFont& font)
{
    m_font = font;
    changed();
}

void TextRunsLabel::setBoldWeight(int weight)
{
    m_boldWeight = weight;
    changed();
}

void TextRunsLabel::setLineHeight(qreal multiple)
{
    m_lineHeight = multiple;
    changed();
}

void TextRunsLabel::setColorToken(TokenRef token)
{
    m_token = token;
    update();
}

QColor TextRunsLabel::currentColor() const
{
    return tokensFor(this).*m_token;
}

qreal TextRunsLabel::lineBox() const
{
    return pixelSizeOf(m_font) * m_lineHeight;
}

QTextLayout& TextRunsLabel::shaped() const
{
    if (m_layout)
        return *m_layout;
    // The layout breaks only at its own separator, not at a line feed.
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const TextRun& run : m_runs) {
        if (run.bold && !run.text.isEmpty()) {
            QTextCharFormat bold;
            bold.setFontWeight(m_boldWeight);
            formats.append({int(text.size()), int(run.text.size()), bold});
        }
        text += run.text;
    }
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(text, m_font);
    m_layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_linesWidth = -1;
    return *m_layout;
}

int TextRunsLabel::breakAt(qreal width) const
{
    QTextLayout& layout = shaped();
    if (width == m_linesWidth)
        return layout.lineCount();
    const QFontMetricsF metrics(m_font);
    const qreal box = lineBox();
    // The first line's box may be shorter than the font's own height: the glyphs are then
    // pushed down so that no accent or descender is cut.
    const qreal lead = qMax<qreal>(0, (metrics.height() - box) / 2);
    layout.beginLayout();
    for (int i = 0;; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax<qreal>(1, width));
        line.setPosition(QPointF(0, lead + i * box + (box - metrics.height()) / 2));
    }
    layout.endLayout();
    m_linesWidth = width;
    return layout.lineCount();
}

int TextRunsLabel::lineCountAt(qreal width) const
{
    const auto cached = m_lineCounts.constFind(width);
    if (cached != m_lineCounts.cend())
        return *cached;
    if (m_lineCounts.size() >= 16)
        m_lineCounts.clear();
    const int lines = qMax(1, breakAt(width));
    m_lineCounts.insert(width, lines);
    return lines;
}

int TextRunsLabel::heightForWidth(int width) const
{
    const qreal fontHeight = QFontMetricsF(m_font).height();
    const int lines = lineCountAt(width);
    return int(std::ceil((lines - 1) * lineBox() + qMax(lineBox(), fontHeight)));
}

QSize TextRunsLabel::sizeHint() const
{
    if (m_sizeHint)
        return *m_sizeHint;
    // The label is laid out by its height for the width it gets; the hint's width only says
    // what it would like. Measuring a long text for that alone would cost a second shaping.
    qreal width = kPreferredWidth;
    if (m_text.size() <= kMeasuredLength && !m_text.contains(QLatin1Char('\n')))
        width = qMin<qreal>(QFontMetricsF(m_font).horizontalAdvance(m_text), kPreferredWidth);
    m_sizeHint = QSize(int(std::ceil(width)), minimumSizeHint().height());
    return *m_sizeHint;
}

QSize TextRunsLabel::minimumSizeHint() const
{
    return {0, int(std::ceil(qMax(lineBox(), QFontMetricsF(m_font).height())))};
}

void TextRunsLabel::changed()
{
    m_lineCounts.clear();
    m_sizeHint.reset();
    m_layout.reset();
    m_linesWidth = -1;
    updateGeometry();
    update();
}

void TextRunsLabel::paintEvent(QPaintEvent*)
{
    breakAt(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(currentColor());
    m_layout->draw(&painter, QPointF(0, 0));
}

} // namespace rurevuru

#include "moc_text_runs_label.cpp"
