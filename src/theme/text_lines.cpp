#include "theme/text_lines.h"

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
} // namespace rurevuru
