/*
 * Turns parsed spans into the runs of a single label and picks its font. Headings take font and
 * line height from their level and ignore the given style; other text follows the style.
 */
#include "features/reference/markdown_block.h"

namespace rurevuru {

MarkdownBlock::MarkdownBlock(const QList<MarkdownSpan>& spans, const MarkdownStyle& style, int headingLevel,
                             QWidget* parent)
    : TextRunsLabel(parent), m_headingLevel(headingLevel)
{
    setBoldWeight(700);
    if (headingLevel > 0) {
        setTextFont(roleFont(headingRole(headingLevel)));
        setLineHeight(1.35);
        setObjectName(QStringLiteral("markdownHeading"));
    } else {
        setTextFont(roleFont(style.role));
        setLineHeight(style.lineHeight);
        setObjectName(QStringLiteral("markdownText"));
    }
    setRuns(runsOf(spans));
}

QList<TextRun> MarkdownBlock::runsOf(const QList<MarkdownSpan>& spans)
{
    QList<TextRun> runs;
    for (const MarkdownSpan& span : spans) {
        const bool bold = span.kind == MarkdownSpan::Kind::bold;
        // A break becomes a line feed that isn't bold: plain "a", a break and bold "b" give the
        // runs "a\n" and "b".
        const QString text = span.kind == MarkdownSpan::Kind::lineBreak ? QStringLiteral("\n") : span.text;
        // Neighbours of one weight share a run: fewer format ranges to lay out.
        if (!runs.isEmpty() && runs.last().bold == bold)
            runs.last().text += text;
        else
            runs.append({text, bold});
    }
    return runs;
}

TypeRole MarkdownBlock::headingRole(int level)
{
    // Levels 2 and 3 look alike. The constructor asks only for levels above 0.
    return level <= 1 ? TypeRole::Heading : TypeRole::Title;
}

} // namespace rurevuru

#include "moc_markdown_block.cpp"
