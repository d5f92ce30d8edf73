/*
 * Splits guide markup into plain, bold and link runs in reading order and hands them, with the
 * text style, to the base label, which reports clicks on links.
 */
#include "features/docs/docs_rich_text.h"

#include <QRegularExpression>

namespace rurevuru {

QList<TextRun> DocsRichText::tokens(const QString& text)
{
    // "." stops at a line break, so neither a bold run nor a link spans two lines.
    static const QRegularExpression pattern(QStringLiteral(R"(\*\*(.+?)\*\*|\[\[(.+?)\|(.+?)\]\])"));
    QList<TextRun> out;
    qsizetype at = 0;
    auto plain = [&out](const QString& piece) {
        // Markup at the start or end of the text, or two marks side by side, leaves empty pieces,
        // which make no run.
        if (piece.isEmpty())
            return;
        if (!out.isEmpty() && !out.last().bold && out.last().link.isEmpty())
            out.last().text += piece;
        else
            out.append(TextRun{.text = piece});
    };
    // "Go **now** or [[here|/x]]" gives "Go ", bold "now", " or " and link "here" to /x. Captured
    // text is not scanned again, so marks inside a mark stay literal.
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        plain(text.mid(at, match.capturedStart() - at));
        // Group 1 starts at -1 when the link alternative matched.
        if (match.capturedStart(1) >= 0)
            out.append(TextRun{.text = match.captured(1), .bold = true});
        else
            out.append(TextRun{.text = match.captured(2), .link = match.captured(3)});
        at = match.capturedEnd();
    }
    plain(text.mid(at));
    return out;
}

DocsRichText::DocsRichText(const QString& text, const QFont& font, qreal lineHeight, TokenRef colour,
                           QWidget* parent)
    : TextRunsLabel(parent)
{
    setTextFont(font);
    setLineHeight(lineHeight);
    setColorToken(colour);
    setBoldWeight(700);
    setLinkWeight(600);
    setRuns(tokens(text));
}

} // namespace rurevuru

#include "moc_docs_rich_text.cpp"
