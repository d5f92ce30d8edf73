#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace rurevuru {

// Breaks the text into lines no wider than width, as a wrapping TextLabel shows it (line
// feeds kept, a word wider than the width broken inside); with maxLines the last kept line
// carries the rest of the text, cut with an ellipsis. Painted rows use it to wrap exactly
// as labels do.
QList<QString> breakTextLines(const QString& source, const QFont& font, qreal width, int maxLines = 0);
// The text's advance on one line in the font, kept by text and font as the lines are: a
// label made again measures nothing it measured before.
qreal oneLineAdvance(const QString& text, const QFont& font);

// What a wrapping text answers its layout, kept between the layout's questions: the narrowest
// width known to hold it on one line, the lines of the last width it was broken at, and its
// line counts at the few widths layouts ask for again and again. The owner passes the same
// text, font and line limit each time, and forgets what is kept when any of them changes.
class KeptLines
{
public:
    // The number of lines at a width. oneLineWidth is the text's advance on one line, or
    // negative when it has line feeds.
    int countAt(const QString& text, const QFont& font, int maxLines, qreal oneLineWidth, qreal width) const;
    // The text broken into lines at a width.
    QList<QString> at(const QString& text, const QFont& font, int maxLines, qreal width) const;
    // Forgets the one line and where it starts to fit.
    void forgetOneLine();
    // Forgets everything.
    void clear();

private:
    mutable std::optional<qreal> m_oneLineFrom;
    mutable QString m_oneLine;
    mutable QList<QString> m_brokenLines;
    mutable qreal m_brokenWidth = -1;
    mutable QHash<qreal, int> m_counts;
};

} // namespace rurevuru
