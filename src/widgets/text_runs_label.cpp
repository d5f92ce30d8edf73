/*
 * Draws runs of text as one wrapped paragraph and reports clicks on its links. The runs are joined
 * and shaped into a single text layout on first need, and that layout is broken into lines again
 * whenever another width is asked for. Height queries, painting and hit testing share this one
 * layout, so whoever reads its lines must first break it at the width they mean. Setters that
 * affect the shape drop the layout and the cached sizes together.
 */
#include "widgets/text_runs_label.h"

#include "theme/theme_controller.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <utility>

namespace rurevuru {
namespace {

// A font sized in points reports a pixel size of -1; it is converted at 96 dots per inch, so 12
// points give 16 pixels.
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
    bool links = false;
    for (const TextRun& run : m_runs) {
        m_text += run.text;
        links = links || !run.link.isEmpty();
    }
    // Tracking brings move events with no button held, and linkAt also reads it as the sign that
    // there are links at all.
    setMouseTracking(links);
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

void TextRunsLabel::setLinkWeight(int weight)
{
    m_linkWeight = weight;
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
    // Colour has no part in the shaping, so a repaint is enough and the caches stay.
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
    // Formats are ranges of offsets into the joined text: after "Open ", a bold run "file" starts
    // at 5 with length 4.
    QList<QTextLayout::FormatRange> formats;
    for (const TextRun& run : m_runs) {
        if ((run.bold || run.mono || !run.link.isEmpty()) && !run.text.isEmpty()) {
            QTextCharFormat format;
            // Bold goes before link, so a bold link takes the bold weight.
            if (run.bold)
                format.setFontWeight(m_boldWeight);
            else if (!run.link.isEmpty())
                format.setFontWeight(m_linkWeight);
            if (run.mono) {
                const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
                format.setFontFamilies(mono.families());
                format.setFontFixedPitch(true);
            }
            formats.append({int(text.size()), int(run.text.size()), format});
        }
        text += run.text;
    }
    // One character replaces one, so the format offsets above and the run offsets used for links
    // still fit.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(text, m_font);
    m_layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    // No real width equals -1, so the next breakAt is sure to break the new layout.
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
        // At least one pixel, so that a label of no width still gets lines.
        line.setLineWidth(qMax<qreal>(1, width));
        // Centres the font's height in each line box. With a font 20 high and a box of 24 the
        // lines start at 2 and 26; with a box of 16 the lead is 2 and they start at 0 and 16.
        line.setPosition(QPointF(0, lead + i * box + (box - metrics.height()) / 2));
    }
    layout.endLayout();
    m_linesWidth = width;
    return layout.lineCount();
}

// A cached answer leaves the layout as it is, possibly broken for another width, so this call does
// not prepare the lines for reading.
int TextRunsLabel::lineCountAt(qreal width) const
{
    const auto cached = m_lineCounts.constFind(width);
    if (cached != m_lineCounts.cend())
        return *cached;
    if (m_lineCounts.size() >= 16)
        m_lineCounts.clear();
    // An empty text still takes the height of one line.
    const int lines = qMax(1, breakAt(width));
    m_lineCounts.insert(width, lines);
    return lines;
}

int TextRunsLabel::heightForWidth(int width) const
{
    const qreal fontHeight = QFontMetricsF(m_font).height();
    const int lines = lineCountAt(width);
    // The first line takes the font's height where that exceeds the box: two lines with a box of
    // 16 and a font of 20 need 16 + 20 = 36.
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
    // The height is that of one line; the height for wrapped text comes from heightForWidth.
    m_sizeHint = QSize(int(std::ceil(width)), minimumSizeHint().height());
    return *m_sizeHint;
}

QSize TextRunsLabel::minimumSizeHint() const
{
    return {0, int(std::ceil(qMax(lineBox(), QFontMetricsF(m_font).height())))};
}

// Every setter that alters text, font, weights or line height must end here, or old line counts
// and shaping would be used again.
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
    // A height query may have left the lines broken for another width.
    breakAt(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(currentColor());
    // Links take the primary colour of the theme in force, so it is given at each paint.
    QList<QTextLayout::FormatRange> links;
    int start = 0;
    for (const TextRun& run : m_runs) {
        if (!run.link.isEmpty() && !run.text.isEmpty()) {
            QTextCharFormat format;
            format.setForeground(tokensFor(this).primary);
            links.append({start, int(run.text.size()), format});
        }
        start += int(run.text.size());
    }
    m_layout->draw(&painter, QPointF(0, 0), links);
}

QString TextRunsLabel::linkAt(const QPoint& point) const
{
    // Saves breaking lines for a label without links.
    if (!hasMouseTracking())
        return QString();
    breakAt(width());
    const QTextLayout& layout = *m_layout;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF box = line.naturalTextRect();
        // The test uses the text's own extent, so the blank space after a short line is no link.
        // The right and bottom edges are outside.
        if (point.y() < box.top() || point.y() >= box.bottom() || point.x() < box.left() ||
            point.x() >= box.right())
            continue;
        const int at = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        int start = 0;
        for (const TextRun& run : m_runs) {
            const int end = start + int(run.text.size());
            // The offset is matched against the runs in order; a plain run answers with its empty
            // link.
            if (at >= start && at < end)
                return run.link;
            start = end;
        }
    }
    return QString();
}

void TextRunsLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (linkAt(event->position().toPoint()).isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(event);
}

void TextRunsLabel::mousePressEvent(QMouseEvent* event)
{
    // A press on a link is kept from the base class, which would ignore it and let it pass to the
    // parent; the release is needed here.
    m_pressedLink = event->button() == Qt::LeftButton ? linkAt(event->position().toPoint()) : QString();
    if (m_pressedLink.isEmpty())
        QWidget::mousePressEvent(event);
}

void TextRunsLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Emptied before the signal goes out, so one press gives at most one activation.
    const QString pressed = std::exchange(m_pressedLink, QString());
    // Counts as a click only if the button comes up over the same link; dragging off it cancels.
    if (!pressed.isEmpty() && event->button() == Qt::LeftButton &&
        linkAt(event->position().toPoint()) == pressed) {
        emit linkActivated(pressed);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TextRunsLabel::leaveEvent(QEvent* event)
{
    // No further moves arrive once the pointer has left, so the hand is reset here.
    unsetCursor();
    QWidget::leaveEvent(event);
}

} // namespace rurevuru

#include "moc_text_runs_label.cpp"
