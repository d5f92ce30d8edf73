#include "features/reference/markdown_block.h"

#include <QVBoxLayout>

namespace rurevuru {

MarkdownBlock::MarkdownBlock(const MarkdownBlockModel& block, const MarkdownStyle& style, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (block.headingLevel > 0) {
        m_heading = labelFor(runsOf(block.heading), style);
        m_heading->setTextFont(appFont(headingSize(block.headingLevel), 700, -0.2));
        m_heading->setLineHeight(1.35);
        m_heading->setObjectName(QStringLiteral("markdownHeading"));
        column->addWidget(m_heading);
        if (block.body.isEmpty())
            return;
        column->addSpacing(kHeadingGap);
    }
    m_text = labelFor(runsOf(block.body), style);
    m_text->setObjectName(QStringLiteral("markdownText"));
    column->addWidget(m_text);
}

QList<TextRun> MarkdownBlock::runsOf(const QList<MarkdownSpan>& spans)
{
    QList<TextRun> runs;
    for (const MarkdownSpan& span : spans) {
        const bool bold = span.kind == MarkdownSpan::Kind::bold;
        const QString text = span.kind == MarkdownSpan::Kind::lineBreak ? QStringLiteral("\n") : span.text;
        // Neighbours of one weight share a run: fewer format ranges to lay out.
        if (!runs.isEmpty() && runs.last().bold == bold)
            runs.last().text += text;
        else
            runs.append({text, bold});
    }
    return runs;
}

qreal MarkdownBlock::headingSize(int level)
{
    return level <= 1 ? 18 : level == 2 ? 16 : 15;
}

TextRunsLabel* MarkdownBlock::labelFor(const QList<TextRun>& runs, const MarkdownStyle& style)
{
    auto* label = new TextRunsLabel();
    label->setTextFont(appFont(style.size, style.weight));
    label->setLineHeight(style.lineHeight);
    label->setBoldWeight(700);
    label->setRuns(runs);
    return label;
}

QSize MarkdownBlock::sizeHint() const
{
    return layout()->sizeHint();
}

} // namespace rurevuru

#include "moc_markdown_block.cpp"
