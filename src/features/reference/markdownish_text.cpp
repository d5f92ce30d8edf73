/*
 * Shows a marked-up text as a column of MarkdownBlock labels, all made once in the constructor
 * from the parsed model. A paragraph yields a label for its heading, one for its body, or both.
 */
#include "features/reference/markdownish_text.h"

#include <QVBoxLayout>

namespace rurevuru {

MarkdownishText::MarkdownishText(const QString& text, const MarkdownStyle& style, QWidget* parent)
    : QWidget(parent), m_text(text), m_model(parseMarkdownish(text))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The gap goes above a block, so the first one starts at the top edge.
    auto add = [&](MarkdownBlock* block, int gap) {
        if (!m_blocks.isEmpty())
            column->addSpacing(gap);
        m_blocks.append(block);
        column->addWidget(block);
    };
    if (m_model.blocks.isEmpty()) {
        add(new MarkdownBlock({{MarkdownSpan::Kind::plain, m_model.asReceived}}, style), kBlockGap);
        return;
    }
    for (const MarkdownBlockModel& block : m_model.blocks) {
        if (block.headingLevel > 0)
            add(new MarkdownBlock(block.heading, style, block.headingLevel), kBlockGap);
        // "## A\nb" makes two labels with the smaller heading gap between them; a heading alone
        // makes one.
        if (!block.body.isEmpty())
            add(new MarkdownBlock(block.body, style),
                block.headingLevel > 0 ? MarkdownBlock::kHeadingGap : kBlockGap);
    }
}

QSize MarkdownishText::sizeHint() const
{
    return layout()->sizeHint();
}

} // namespace rurevuru

#include "moc_markdownish_text.cpp"
