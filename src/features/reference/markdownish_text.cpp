#include "features/reference/markdownish_text.h"

#include <QVBoxLayout>

namespace rurevuru {

MarkdownishText::MarkdownishText(const QString& text, const MarkdownStyle& style, QWidget* parent)
    : QWidget(parent), m_text(text), m_model(parseMarkdownish(text))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kBlockGap);
    if (m_model.blocks.isEmpty()) {
        column->addWidget(MarkdownBlock::labelFor({{m_model.asReceived, false}}, style));
        return;
    }
    for (const MarkdownBlockModel& block : m_model.blocks) {
        auto* widget = new MarkdownBlock(block, style);
        m_blocks.append(widget);
        column->addWidget(widget);
    }
}

QSize MarkdownishText::sizeHint() const
{
    return layout()->sizeHint();
}

} // namespace rurevuru

#include "moc_markdownish_text.cpp"
