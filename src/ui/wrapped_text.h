#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QTextLayout;

namespace rurevuru {

// Text that a painted row wraps to a column: at word boundaries, and inside a word only
// when the word alone is wider than the column (a long user name), so nothing is cut.
int wrappedTextHeight(const QFont& font, const QString& text, int width);
// Draws the text from the rectangle's top left, wrapped as wrappedTextHeight measures it,
// in the painter's pen and the given font.
void drawWrappedText(QPainter& painter, const QFont& font, const QRect& rect, const QString& text);
// Lays out a layout of a text and font in lines as wrappedTextHeight measures them, for a row
// that keeps it to draw again unshaped (QTextLayout::draw); returns the height of its lines.
int layOutWrapped(QTextLayout& layout, int width);

} // namespace rurevuru
