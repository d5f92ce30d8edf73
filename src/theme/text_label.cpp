/*
 * Measures, breaks, shapes and paints a text through a chain of kept results. Layouts ask for size
 * hints and heights, which rest on the one-line width and the line counts; painting breaks the
 * text for the current width in paintedLines, shapes those lines in shapedLineAt and places their
 * glyphs. Setters that alter the text or its measure end in changed(), which drops what was kept,
 * while colour and alignment need only a repaint. shapeAhead fills the painting results without a
 * painter, so a paint at the same width finds them ready.
 */
#include "theme/text_label.h"

#include "theme/tabular_text.h"
#include "theme/text_lines.h"
#include "theme/theme_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

#include <cmath>

namespace rurevuru {
namespace {

// The line shaped as the painter's drawText shapes it, ready to be drawn again as it is, with
// its glyphs placed on a baseline at its ascent.
TextLabel::ShapedLine shapedLine(const QString& text, const QFont& font, QWidget* widget)
{
    // The widget is passed as the paint device, so the font is laid out for its resolution. The
    // advance is left unset here and measured only when a line's place depends on it.
    QTextLayout layout(text, font, widget);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(widget->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    if (!line.isValid())
        return {};
    return {layout.glyphRuns(), line.ascent(), std::nullopt};
}

qreal pixelSizeOf(const QFont& font)
{
    // A font sized in points reports a pixel size of -1, so its points are converted at 96 to the
    // inch: 12 points give 16 pixels.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

} // namespace

TextLabel::TextLabel(QWidget* parent) : QWidget(parent)
{
    setTextRole(TextRole::BodyMedium);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TextLabel::TextLabel(const QString& text, TextRole role, QWidget* parent) : TextLabel(parent)
{
    // Assigned directly, as the setTextRole that follows calls changed().
    m_text = text;
    setTextRole(role);
}

void TextLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void TextLabel::setTextRole(TextRole role)
{
    m_font = AppTheme::textFont(role);
    m_lineHeight = AppTheme::textLineHeight(role);
    m_token = AppTheme::textToken(role);
    changed();
}

void TextLabel::setTextFont(const QFont& font)
{
    m_font = font;
    changed();
}

void TextLabel::setLineHeight(qreal multiple)
{
    m_lineHeight = multiple;
    changed();
}

void TextLabel::setColorToken(TokenRef token)
{
    m_token = token;
    m_fixedColor = QColor();
    update();
}

void TextLabel::setFixedColor(const QColor& color)
{
    m_fixedColor = color;
    update();
}

QColor TextLabel::currentColor() const
{
    // A valid fixed colour wins over the token. setColorToken clears it, while setTextRole only
    // swaps the token beneath it.
    if (m_fixedColor.isValid())
        return m_fixedColor;
    return tokensFor(this).*m_token;
}

void TextLabel::setWordWrap(bool wrap)
{
    m_wrap = wrap;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wrap);
    // A fixed height would be the hint's, worked out at no more than 480 wide, and a layout
    // clamps the height for the real width to it: a narrower column would lose lines.
    policy.setVerticalPolicy(wrap ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setSizePolicy(policy);
    changed();
}

void TextLabel::setMaxLines(int lines)
{
    m_maxLines = lines;
    changed();
}

void TextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    // Sizes and broken lines do not depend on alignment, so they stay; shapedLineAt measures an
    // advance that becomes needed later.
    update();
}

void TextLabel::setUpperCase(bool upper)
{
    m_upper = upper;
    changed();
}

void TextLabel::setOverflowVisible(bool visible)
{
    m_overflowVisible = visible;
    changed();
}

void TextLabel::setTabularFigures(bool tabular)
{
    if (tabular == m_tabular)
        return;
    m_tabular = tabular;
    changed();
}

QString TextLabel::shownText() const
{
    return m_upper ? m_text.toUpper() : m_text;
}

qreal TextLabel::lineBox() const
{
    // 14 pixels at a multiple of 1.5 give a box of 21. It may be less than the font's height,
    // which the height methods and the painting allow for.
    return pixelSizeOf(m_font) * m_lineHeight;
}

qreal TextLabel::oneLineWidth() const
{
    if (!m_oneLineWidth) {
        const QString shown = shownText();
        const bool feeds = shown.contains(QLatin1Char('\n')) || shown.contains(QLatin1Char('\r'));
        if (feeds)
            m_oneLineWidth = -1.0;
        else
            m_oneLineWidth = m_tabular ? tabularTextWidth(m_font, shown) : oneLineAdvance(shown, m_font);
    }
    return *m_oneLineWidth;
}

int TextLabel::lineCountFor(qreal width) const
{
    if (!m_wrap)
        return 1;
    return m_lines.countAt(shownText(), m_font, m_maxLines, oneLineWidth(), width);
}

QList<QString> TextLabel::linesAt(qreal width) const
{
    return m_lines.at(shownText(), m_font, m_maxLines, width);
}

QSize TextLabel::sizeHint() const
{
    if (m_sizeHint)
        return *m_sizeHint;
    qreal width = oneLineWidth();
    if (width < 0) {
        const QFontMetricsF metrics(m_font);
        width = 0;
        const QStringList parts = shownText().split(QLatin1Char('\n'));
        for (const QString& part : parts)
            width = qMax(width, metrics.horizontalAdvance(part));
    }
    // A wrapped text 700 wide hints 480 and the height of its lines at that width. Rounding up
    // then keeps a text 100.2 wide from being cut at 100.
    if (m_wrap)
        width = qMin<qreal>(width, 480);
    const int textWidth = int(std::ceil(width));
    m_sizeHint = QSize(textWidth, heightForWidth(textWidth));
    return *m_sizeHint;
}

QSize TextLabel::minimumSizeHint() const
{
    if (m_minimumSizeHint)
        return *m_minimumSizeHint;
    const QFontMetricsF metrics(m_font);
    const int height = int(std::ceil(qMax(lineBox(), metrics.height())));
    // Overflowing text keeps its whole hinted width; other text may shrink until just the ellipsis
    // fits.
    if (m_overflowVisible)
        m_minimumSizeHint = QSize(sizeHint().width(), height);
    else
        m_minimumSizeHint =
            QSize(int(std::ceil(metrics.horizontalAdvance(QStringLiteral("\u2026")))), height);
    return *m_minimumSizeHint;
}

int TextLabel::heightForWidth(int width) const
{
    // The first line is at least as tall as the font; the font's height is kept, as a
    // layout pass asks the height for several widths, each time for each label.
    if (m_fontHeight < 0)
        m_fontHeight = QFontMetricsF(m_font).height();
    const int lines = lineCountFor(width);
    // Three lines with a box of 16 and a font height of 19 take 2 * 16 + 19 = 51; with a box of 24
    // they take 72.
    return int(std::ceil((lines - 1) * lineBox() + qMax(lineBox(), m_fontHeight)));
}

// To be called after a member that affects measuring has changed. The shaped runs are not cleared
// here: emptying m_paintedLines makes the next paintedLines call drop them along with the lines.
void TextLabel::changed()
{
    m_sizeHint.reset();
    m_minimumSizeHint.reset();
    m_oneLineWidth.reset();
    m_lines.clear();
    m_fontHeight = -1;
    m_paintedLines.clear();
    updateGeometry();
    update();
}

bool TextLabel::isCut() const
{
    if (m_overflowVisible || m_tabular)
        return false;
    if (!m_wrap)
        return oneLineWidth() > width();
    // Broken without a limit, since limited lines never outnumber m_maxLines: five lines under a
    // limit of three mean the text is cut.
    return m_maxLines > 0 && breakTextLines(shownText(), m_font, qMax(1, width()), 0).size() > m_maxLines;
}

bool TextLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_tipWhenCut) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (isCut())
            QToolTip::showText(help->globalPos(), m_text, this);
        else
            QToolTip::hideText();
        // The event is consumed even when nothing is cut, so QWidget's own tooltip handling does
        // not run in this mode.
        return true;
    }
    return QWidget::event(event);
}

bool TextLabel::measuresLines() const
{
    // Only a centred or right-aligned line, or tabular figures, need the line's width.
    return m_tabular || (m_alignment & (Qt::AlignHCenter | Qt::AlignRight));
}

const QList<QString>& TextLabel::paintedLines(const QFontMetricsF& metrics)
{
    const qreal width = this->width();
    // An empty list means nothing is kept yet, as even an empty text yields one line. Runs are
    // dropped with the lines because they match them by index.
    if (width != m_paintedWidth || m_paintedLines.isEmpty()) {
        m_paintedLines.clear();
        m_paintedRuns.clear();
        if (m_wrap)
            m_paintedLines = linesAt(width);
        else if (m_overflowVisible || m_tabular)
            m_paintedLines.append(shownText());
        else
            m_paintedLines.append(metrics.elidedText(shownText(), Qt::ElideRight, width));
        m_paintedWidth = width;
    }
    return m_paintedLines;
}

// Needs paintedLines to have run for the current width, and i below its count. Lines are shaped in
// order up to i so that both lists share their index; a tabular line gets an empty entry, as
// paintTabularText draws it. The reference holds only until another line is appended.
const TextLabel::ShapedLine& TextLabel::shapedLineAt(int i, bool measured, const QFontMetricsF& metrics)
{
    // Shaped once and kept with the lines: a page repaints its labels (a return to it, an
    // overlay closing over it) far more often than their texts change, and shaping was most
    // of what drawing a text cost.
    while (m_paintedRuns.size() <= i) {
        const QString& line = m_paintedLines[m_paintedRuns.size()];
        m_paintedRuns.append(m_tabular ? ShapedLine{} : shapedLine(line, m_font, this));
    }
    ShapedLine& shaped = m_paintedRuns[i];
    // Measuring shapes the text once more, so it is measured once.
    if (measured && !shaped.advance)
        shaped.advance = m_tabular ? tabularTextWidth(m_font, m_paintedLines[i])
                                   : metrics.horizontalAdvance(m_paintedLines[i]);
    return shaped;
}

void TextLabel::shapeAhead()
{
    const QFontMetricsF metrics(m_font);
    const qsizetype count = paintedLines(metrics).size();
    for (int i = 0; i < count; ++i)
        shapedLineAt(i, measuresLines(), metrics);
}

void shapeTextsAhead(QWidget* root)
{
    const QList<TextLabel*> labels = root->findChildren<TextLabel*>();
    for (TextLabel* label : labels) {
        // Tests whether the label would show if root did, so this works while root itself is still
        // hidden.
        if (label->isVisibleTo(root))
            label->shapeAhead();
    }
}

void TextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(currentColor());
    const QFontMetricsF metrics(m_font);
    const qreal box = lineBox();
    const qreal width = this->width();
    const QList<QString>& lines = paintedLines(metrics);

    // The first line's box may be shorter than the font's own height: the glyphs are then
    // pushed down so that no accent or descender is cut.
    const qreal lead = qMax<qreal>(0, (metrics.height() - box) / 2);
    // The same sum as heightForWidth, before rounding, so the block fills a label given its asked
    // height.
    const qreal blockHeight = (lines.size() - 1) * box + qMax(box, metrics.height());
    qreal top = 0;
    if (m_alignment & Qt::AlignVCenter)
        top = (height() - blockHeight) / 2;
    else if (m_alignment & Qt::AlignBottom)
        top = height() - blockHeight;

    const bool measured = measuresLines();
    for (int i = 0; i < lines.size(); ++i) {
        const qreal lineTop = top + lead + i * box;
        // With a box of 16 and a font height of 20, lead adds 2 and this centring takes 2 off: the
        // first line's glyphs start at the block's top and the next line's 16 lower.
        const qreal baseline = lineTop + (box - metrics.height()) / 2 + metrics.ascent();
        const ShapedLine& shaped = shapedLineAt(i, measured, metrics);
        // The advance is set only when measured; a left-aligned line does not need it, as x stays
        // 0.
        const qreal textWidth = measured ? *shaped.advance : 0;
        qreal x = 0;
        if (m_alignment & Qt::AlignHCenter)
            x = (width - textWidth) / 2;
        else if (m_alignment & Qt::AlignRight)
            x = width - textWidth;
        if (m_tabular) {
            // x already holds the alignment, so the text goes to the left of a box exactly as high
            // as the font, which leaves the baseline where it was worked out.
            paintTabularText(painter, m_font,
                             QRectF(x, baseline - metrics.ascent(), textWidth, metrics.height()), lines[i],
                             Qt::AlignLeft);
            continue;
        }
        // The runs are placed from the top of their line, so its ascent is taken off to bring
        // their baseline onto this one.
        const QPointF origin(x, baseline - shaped.ascent);
        for (const QGlyphRun& run : shaped.runs)
            painter.drawGlyphRun(origin, run);
    }
}

} // namespace rurevuru

#include "moc_text_label.cpp"
