#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace rurevuru {

// Text with tabular figures: every digit takes the advance of the widest digit, so numbers
// line up and do not jitter as they change (the fonts' own tabular feature is out of reach).
qreal tabularTextWidth(const QFont& font, const QString& text);
// Draws the text in the box, vertically centred, placed by the horizontal alignment.
void paintTabularText(QPainter& painter, const QFont& font, const QRectF& box, const QString& text,
                      Qt::Alignment alignment);

} // namespace rurevuru
