#pragma once

#include <QFont>

namespace rurevuru {

class TextLabel;

// The few text styles the screens draw their own texts in (the theme's text roles cover the
// standard components). Each has a size, a weight, a letter spacing and a line height.
enum class TypeRole {
    Caption,       // 12, regular: dates, counts, hints under a row
    CaptionStrong, // 12, medium: small headings and chips
    Detail,        // 13, regular: secondary lines of rows and cards
    Note,          // 13.5, regular: a note set apart in a card (a warning, a guide step's aside)
    DetailStrong,  // 13, semibold: names in dense rows
    Body,          // 14, regular
    Label,         // 14, medium: labels of links and controls
    Strong,        // 14, semibold: card and row titles
    Title,         // 16, semibold: section titles
    Display,       // 28, bold: page titles of the public pages
    Overline,      // 11, semibold, spaced: small labels over a value, often upper case
    Small,         // 11, regular: the tightest hints, such as a key chip or a cell's overflow
    CaptionBold,   // 12, semibold: captions of fields and columns, status pills
    Chip,          // 13, medium: labels of chips and pills
    Reading,       // 15, regular, airy: long-form text of the public pages
    Heading,       // 18, bold: dialog and block headings
    Figure,        // 20, bold: a stat's number in a card or box
    Headline,      // 24, bold: the heading of a page (a sheet's title, the greeting)
    FigureLarge,   // 30, bold: the big number of a stat card or a clock
    Micro,         // 10, semibold: the smallest tiles' texts (a day's event time, a bingo square)
    ValueText,     // 16, medium: a short text value in a small stat box
    Score,         // 18, semibold: a score in a small box
    StatValue,     // 20, semibold: the number of a small stat box
    Board,         // 32, bold: a game's big number, read across the table
};

struct TypeStyle
{
    qreal size;
    int weight;
    qreal letterSpacing;
    qreal lineHeight;
};

TypeStyle typeStyle(TypeRole role);
QFont roleFont(TypeRole role);
// Gives the label the role's font and line height; its colour stays as it was.
void applyRole(TextLabel* label, TypeRole role);

} // namespace rurevuru
