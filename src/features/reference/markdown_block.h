#pragma once

#include "features/reference/markdownish_model.h"
#include "widgets/text_runs_label.h"

#include <QWidget>

namespace rurevuru {

// The base text style of the catalog's markup: size, weight and line height, in the text
// colour of the theme.
struct MarkdownStyle
{
    qreal size = 14;
    int weight = 400;
    qreal lineHeight = 1.45;
};

// One paragraph of the catalog's markup: a heading (bold, sized by its level) with its text
// 6 below, or the paragraph's text alone.
class MarkdownBlock : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeadingGap = 6;

    MarkdownBlock(const MarkdownBlockModel& block, const MarkdownStyle& style, QWidget* parent = nullptr);

    // The height follows the width the box is given; its preferred size is only a hint of
    // its width, so that a long text is never laid out for a width it does not get.
    QSize sizeHint() const override;

    // Null when the paragraph has no heading, or no text under its heading.
    TextRunsLabel* headingLabel() const { return m_heading; }
    TextRunsLabel* textLabel() const { return m_text; }

    static QList<TextRun> runsOf(const QList<MarkdownSpan>& spans);
    // The pixel size of a heading of the level (1 to 3).
    static qreal headingSize(int level);
    // A label in the style, bold runs at 700.
    static TextRunsLabel* labelFor(const QList<TextRun>& runs, const MarkdownStyle& style);

private:
    TextRunsLabel* m_heading = nullptr;
    TextRunsLabel* m_text = nullptr;
};

} // namespace rurevuru
