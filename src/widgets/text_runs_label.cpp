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

std::unique_ptr<QTextLayout> TextRunsLabel::layoutAt(qreal width) const
{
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
    auto layout = std::make_unique<QTextLayout>(text, m_font);
    layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    const QFontMetricsF metrics(m_font);
    const qreal box = lineBox();
    // The first line's box may be shorter than the font's own height: the glyphs are then
    // pushed down so that no accent or descender is cut.
    const qreal lead = qMax<qreal>(0, (metrics.height() - box) / 2);
    layout->beginLayout();
    for (int i = 0;; ++i) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax<qreal>(1, width));
        line.setPosition(QPointF(0, lead + i * box + (box - metrics.height()) / 2));
    }
    layout->endLayout();
    return layout;
}

int TextRunsLabel::lineCountAt(qreal width) const
{
    const auto cached = m_lineCounts.constFind(width);
    if (cached != m_lineCounts.cend())
        return *cached;
    if (m_lineCounts.size() >= 16)
        m_lineCounts.clear();
    const int lines = qMax(1, layoutAt(width)->lineCount());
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
    const QFontMetricsF metrics(m_font);
    qreal width = 0;
    for (const QString& part : m_text.split(QLatin1Char('\n')))
        width = qMax(width, metrics.horizontalAdvance(part));
    const int textWidth = int(std::ceil(qMin<qreal>(width, 480)));
    m_sizeHint = QSize(textWidth, heightForWidth(textWidth));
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
    m_painted.reset();
    m_paintedWidth = -1;
    updateGeometry();
    update();
}

void TextRunsLabel::paintEvent(QPaintEvent*)
{
    if (!m_painted || m_paintedWidth != width()) {
        m_painted = layoutAt(width());
        m_paintedWidth = width();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(currentColor());
    m_painted->draw(&painter, QPointF(0, 0));
}

} // namespace rurevuru

#include "moc_text_runs_label.cpp"
