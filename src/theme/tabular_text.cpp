/*
 * Gives each digit a slot as wide as the font's widest digit and other characters their own
 * advance. Measuring and painting add up the same slots, so a right-aligned or centred text lands
 * where its width says.
 */
#include "theme/tabular_text.h"

#include "theme/kept_text.h"

#include <QFontMetricsF>
#include <QPainter>

namespace rurevuru {
namespace {

qreal digitCell(const QFontMetricsF& metrics)
{
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = qMax(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    return widest;
}

} // namespace

qreal tabularTextWidth(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    qreal width = 0;
    for (const QChar c : text)
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return width;
}

void paintTabularText(QPainter& painter, const QFont& font, const QRectF& box, const QString& text,
                      Qt::Alignment alignment)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    const qreal width = tabularTextWidth(font, text);
    qreal x = box.left();
    if (alignment & Qt::AlignRight)
        x = box.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    // The font's height is centred in the box: with a box 20 high, a height of 16 and an ascent of
    // 12, the baseline is 14 below the top.
    const qreal baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    painter.save();
    painter.setFont(font);
    for (const QChar c : text) {
        const qreal advance = metrics.horizontalAdvance(c);
        const qreal slot = c.isDigit() ? cell : advance;
        // The digit is centred in its slot: 5 wide in a cell of 8, it starts 1.5 in, and the next
        // slot still begins at 8.
        drawTextKept(painter, QPointF(x + (slot - advance) / 2, baseline), QString(c));
        x += slot;
    }
    painter.restore();
}

} // namespace rurevuru
