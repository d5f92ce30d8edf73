/*
 * Parses the light markup in two steps: parseMarkdownish cuts the text into paragraphs, and
 * blockOf splits off a heading before markdownInlineSpans finds bold text and line breaks. Nothing
 * is kept between calls but the compiled patterns.
 */
#include "features/reference/markdownish_model.h"

#include <QRegularExpression>

namespace rurevuru {
namespace {

// Plain text with its line feeds as breaks: a break between every two neighbouring pieces,
// empty pieces left out.
void appendWithBreaks(QList<MarkdownSpan>& spans, const QString& text)
{
    // "a\nb\n" gives a, break, b, break: the empty last piece adds no span, but its break stays.
    const QStringList pieces = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            spans.append({MarkdownSpan::Kind::lineBreak, QString()});
        if (!pieces[i].isEmpty())
            spans.append({MarkdownSpan::Kind::plain, pieces[i]});
    }
}

MarkdownBlockModel blockOf(const QString& block)
{
    static const QRegularExpression heading(QStringLiteral("^(#{1,3})\\s+(.+)$"),
                                            QRegularExpression::MultilineOption);
    MarkdownBlockModel model;
    const QRegularExpressionMatch match = heading.match(block);
    // Multiline mode lets $ end the heading at its line, but also lets ^ match further down, hence
    // the test for position 0. "## Fire\nBurns." gives level 2, heading "Fire" and body "Burns.".
    if (match.hasMatch() && match.capturedStart() == 0) {
        model.headingLevel = int(match.capturedLength(1));
        model.heading = markdownInlineSpans(match.captured(2).trimmed());
        const QString rest = block.mid(match.capturedEnd()).trimmed();
        if (!rest.isEmpty())
            model.body = markdownInlineSpans(rest);
        return model;
    }
    model.body = markdownInlineSpans(block);
    return model;
}

} // namespace

QList<MarkdownSpan> markdownInlineSpans(const QString& text)
{
    // The lazy group stops at the nearest closing asterisks, and the dot doesn't match a line
    // feed.
    static const QRegularExpression bold(QStringLiteral("\\*{2,3}(.+?)\\*{2,3}"));
    QList<MarkdownSpan> spans;
    qsizetype at = 0;
    for (auto it = bold.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Text since the last match goes in first, which keeps the order: "a **b** c" gives "a ",
        // bold "b", " c".
        appendWithBreaks(spans, text.mid(at, match.capturedStart() - at));
        spans.append({MarkdownSpan::Kind::bold, match.captured(1)});
        at = match.capturedEnd();
    }
    appendWithBreaks(spans, text.mid(at));
    // Only an empty text gets here, so callers always receive at least one span.
    if (spans.isEmpty())
        spans.append({MarkdownSpan::Kind::plain, text});
    return spans;
}

MarkdownishModel parseMarkdownish(const QString& text)
{
    static const QRegularExpression blankLines(QStringLiteral("\n{2,}"));
    QString normalised = text;
    // Done before the split, as "\r\n\r\n" holds no two line feeds in a row.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MarkdownishModel model;
    for (const QString& part : normalised.split(blankLines)) {
        const QString block = part.trimmed();
        if (!block.isEmpty())
            model.blocks.append(blockOf(block));
    }
    // Reached when the text is empty or all white space.
    if (model.blocks.isEmpty())
        model.asReceived = text;
    return model;
}

} // namespace rurevuru
