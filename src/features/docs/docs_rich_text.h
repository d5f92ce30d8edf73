#pragma once

#include "widgets/text_runs_label.h"

#include <QList>
#include <QString>

namespace rurevuru {

// One paragraph of the guide's small markup: "**bold**" and "[[label|/path]]" links, the
// rest shown as written. A link goes to its path inside the program; nothing is ever opened
// outside it.
class DocsRichText : public TextRunsLabel
{
    Q_OBJECT

public:
    // The text as runs, in one scan from the left: the leftmost mark wins, a mark never
    // crosses a line break, and a link's label is taken as written, asterisks included.
    static QList<TextRun> tokens(const QString& text);

    // font and lineHeight are the base style; colour the base colour. Links take primary at
    // weight 600 and emit linkActivated with their path.
    DocsRichText(const QString& text, const QFont& font, qreal lineHeight, TokenRef colour,
                 QWidget* parent = nullptr);
};

} // namespace rurevuru
