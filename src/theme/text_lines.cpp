#include "theme/text_lines.h"

#include <cmath>

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

namespace rurevuru {
namespace {

struct BreakKey
{
    QString text;
    QFont font;
    qreal width = 0;
    int maxLines = 0;

    bool operator==(const BreakKey& other) const
    {
        return width == other.width && maxLines == other.maxLines && text == other.text && font == other.font;
    }
};

size_t qHash(const BreakKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.maxLines);
}

// Lines kept by text, font and width across labels: a page made again (a settings section
// shown anew, a dialog opened twice) asks for the same texts at the same widths, and
// breaking them is the costly part of its layout. Bounded, and emptied whole when full.
constexpr qsizetype kKeptBreaks = 4096;

QList<QString> breakUncached(const QString& source, const QFont& font, qreal width, int maxLines);

} // namespace

QList<QString> breakTextLines(const QString& source, const QFont& font, qreal width, int maxLines)
{
    // Labels live on the interface thread; a worker measuring text keeps its own lines.
    thread_local QHash<BreakKey, QList<QString>> kept;
    BreakKey key{source, font, width, maxLines};
    const auto found = kept.constFind(key);
    if (found != kept.cend())
        return *found;
    QList<QString> lines = breakUncached(source, font, width, maxLines);
    if (kept.size() >= kKeptBreaks)
        kept.clear();
    kept.insert(std::move(key), lines);
    return lines;
}

qreal oneLineAdvance(const QString& text, const QFont& font)
{
    thread_local QHash<BreakKey, qreal> kept;
    BreakKey key{text, font, -1, 0};
    const auto found = kept.constFind(key);
    if (found != kept.cend())
        return *found;
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    if (kept.size() >= kKeptBreaks)
        kept.clear();
    kept.insert(std::move(key), advance);
    return advance;
}

namespace {

QList<QString> breakUncached(const QString& source, const QFont& font, qreal width, int maxLines)
{
    // The layout breaks only at its own separator, not at a line feed.
    QString text = source;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QList<QString> lines;
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (maxLines > 0 && lines.size() == maxLines - 1) {
            QString rest = text.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString elided = metrics.elidedText(rest, Qt::ElideRight, width);
            lines.append(elided);
            break;
        }
        // Only the end is cut (the space or separator a line breaks at): an indent stays.
        QString shown = text.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        lines.append(shown);
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

} // namespace
int KeptLines::countAt(const QString& text, const QFont& font, int maxLines, qreal oneLineWidth,
                       qreal width) const
{
    // Most texts are short, and a layout pass asks for the height at several widths, each of
    // which would shape the text again. A text that fits on one line at some width fits at
    // every wider one, so one width found to hold it answers for all of those.
    if (!m_oneLineFrom) {
        m_oneLineFrom = -1.0;
        if (oneLineWidth >= 0) {
            // The last glyph may reach past its advance, so a little room is added and the
            // width is tried once rather than trusted.
            const qreal roomy = std::ceil(oneLineWidth) + 2;
            const QList<QString> lines = breakTextLines(text, font, roomy, maxLines);
            if (lines.size() == 1) {
                m_oneLineFrom = roomy;
                m_oneLine = lines.front();
            }
        }
    }
    if (*m_oneLineFrom >= 0 && width >= *m_oneLineFrom)
        return 1;
    const auto cached = m_counts.constFind(width);
    if (cached != m_counts.cend())
        return *cached;
    if (m_counts.size() >= 16)
        m_counts.clear();
    const int lines = int(at(text, font, maxLines, width).size());
    m_counts.insert(width, lines);
    return lines;
}

QList<QString> KeptLines::at(const QString& text, const QFont& font, int maxLines, qreal width) const
{
    // A text that fits on one line at some width is that same line at every wider one.
    if (m_oneLineFrom && *m_oneLineFrom >= 0 && width >= *m_oneLineFrom)
        return {m_oneLine};
    // The layout breaks the text for the width it settles on, and painting then asks for the
    // lines at that same width.
    if (width != m_brokenWidth) {
        m_brokenLines = breakTextLines(text, font, qMax<qreal>(1, width), maxLines);
        m_brokenWidth = width;
    }
    return m_brokenLines;
}

void KeptLines::forgetOneLine()
{
    m_oneLineFrom.reset();
    m_oneLine.clear();
}

void KeptLines::clear()
{
    forgetOneLine();
    m_brokenLines.clear();
    m_brokenWidth = -1;
    m_counts.clear();
}

} // namespace rurevuru
