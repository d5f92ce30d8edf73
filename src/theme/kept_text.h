#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace rurevuru {

// Draws one line of plain text in a box exactly as QPainter::drawText(box, flags, text)
// does, from glyphs shaped the first time the text was drawn in that font and kept: every
// repaint of a style-drawn button or label shaped its text again. Returns false, having
// drawn nothing, for what it leaves to drawText: wrapped or several lines, tabs, mnemonics,
// justified, right-to-left, decorated fonts, a turned or sheared painter.
bool drawKeptText(QPainter& painter, const QRectF& box, int flags, const QString& text);

// The same for QPainter::drawText(baseline, text): one line from a point on its baseline.
bool drawKeptTextAt(QPainter& painter, const QPointF& baseline, const QString& text);

// drawKeptText when it can, otherwise drawText.
void drawTextKept(QPainter& painter, const QRectF& box, int flags, const QString& text);
void drawTextKept(QPainter& painter, const QPointF& baseline, const QString& text);

// QFontMetricsF(font).elidedText(text, Qt::ElideRight, width), kept: cutting a text to its
// room measures it, and a repaint cuts the same text to the same room again.
QString elidedKept(const QFont& font, const QString& text, qreal width);
// The same for QFontMetrics(font).elidedText, which measures in whole pixels.
QString elidedKeptWhole(const QFont& font, const QString& text, int width);

} // namespace rurevuru
