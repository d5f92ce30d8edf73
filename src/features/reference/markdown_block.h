#pragma once

#include "features/reference/markdownish_model.h"
#include "theme/type_role.h"
#include "widgets/text_runs_label.h"

namespace rurevuru {

// The base text style of the catalog's markup: its text role and line height, in the text
// colour of the theme.
struct MarkdownStyle
{
    TypeRole role = TypeRole::Body;
    qreal lineHeight = 1.45;
};

// One run of a paragraph of the catalog's markup: its text in the base style with bold
// runs and line breaks, or a paragraph's heading line, bold and sized by its level. One
// label each: a long entry holds dozens of paragraphs, and every widget more costs its
// share of opening it.
class MarkdownBlock : public TextRunsLabel
{
    Q_OBJECT

public:
    // Between a heading and the text under it.
    static constexpr int kHeadingGap = 6;

    // headingLevel 0 for text, 1 to 3 for a heading line.
    MarkdownBlock(const QList<MarkdownSpan>& spans, const MarkdownStyle& style, int headingLevel = 0,
                  QWidget* parent = nullptr);

    int headingLevel() const { return m_headingLevel; }

    static QList<TextRun> runsOf(const QList<MarkdownSpan>& spans);
    // The text role of a heading of the level (1 to 3).
    static TypeRole headingRole(int level);

private:
    int m_headingLevel;
};

} // namespace rurevuru
