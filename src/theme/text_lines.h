#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace rurevuru {

// Breaks the text into lines no wider than width, as a wrapping TextLabel shows it (line
// feeds kept, a word wider than the width broken inside); with maxLines the last kept line
// carries the rest of the text, cut with an ellipsis. Painted rows use it to wrap exactly
// as labels do.
QList<QString> breakTextLines(const QString& source, const QFont& font, qreal width, int maxLines = 0);
// The text's advance on one line in the font, kept by text and font as the lines are: a
// label made again measures nothing it measured before.
qreal oneLineAdvance(const QString& text, const QFont& font);

} // namespace rurevuru
