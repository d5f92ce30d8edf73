#pragma once

#include "features/reference/markdown_block.h"

#include <QWidget>

namespace rurevuru {

// A text of the catalog's light markup: its paragraphs stacked 10 apart, a heading 6 above
// the text under it, or, when the text holds no paragraph, the text as received in the base
// style.
class MarkdownishText : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBlockGap = 10;

    MarkdownishText(const QString& text, const MarkdownStyle& style, QWidget* parent = nullptr);

    // The height follows the width the box is given; its preferred size is only a hint of
    // its width, so that a long text is never laid out for a width it does not get.
    QSize sizeHint() const override;

    QString text() const { return m_text; }
    const MarkdownishModel& model() const { return m_model; }
    // Every heading and text label, top to bottom.
    QList<MarkdownBlock*> blocks() const { return m_blocks; }

private:
    QString m_text;
    MarkdownishModel m_model;
    QList<MarkdownBlock*> m_blocks;
};

} // namespace rurevuru
