#pragma once

#include <QList>
#include <QString>

namespace rurevuru {

// One piece of a paragraph of the catalog's light markup.
struct MarkdownSpan
{
    enum class Kind { plain, bold, lineBreak };
    Kind kind = Kind::plain;
    QString text; // empty for a line break

    bool operator==(const MarkdownSpan&) const = default;
};

// One paragraph: an optional heading (level 1 to 3) and the text under it.
struct MarkdownBlockModel
{
    int headingLevel = 0; // 0: no heading
    QList<MarkdownSpan> heading;
    QList<MarkdownSpan> body; // empty when a heading stands alone

    bool operator==(const MarkdownBlockModel&) const = default;
};

// A whole text: its paragraphs, or, when it holds none, the text as received, to be shown
// as it is.
struct MarkdownishModel
{
    QList<MarkdownBlockModel> blocks;
    QString asReceived;

    bool operator==(const MarkdownishModel&) const = default;
};

// Paragraphs part at blank lines; a paragraph whose first line is one to three "#", white
// space and text is a heading; text between two or three asterisks on one line is bold; a
// single line feed stays a line break. Nothing else is markup: every other character,
// angle brackets and ampersands included, is text.
MarkdownishModel parseMarkdownish(const QString& text);

// One paragraph's text as spans: bold runs, plain pieces and the line breaks between them.
QList<MarkdownSpan> markdownInlineSpans(const QString& text);

} // namespace rurevuru
