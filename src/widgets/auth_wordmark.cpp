/*
 * Paints the product name as two pieces of text in different fonts, side by side on one baseline.
 * sizeHint() and paintEvent() measure the same two fonts and put the same kGap between the pieces,
 * so a change to the measuring in one must be made in the other or the text gets cut off. The size
 * depends only on the AuthWordmarkSize given at construction.
 */
#include "widgets/auth_wordmark.h"

#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {
namespace {

constexpr qreal kGap = 6;

} // namespace

AuthWordmark::AuthWordmark(AuthWordmarkSize size, QWidget* parent) : QWidget(parent), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont AuthWordmark::leadingFont() const
{
    return appFont(m_size == AuthWordmarkSize::lg ? 37.6 : 21.6, 700, -0.4, kPlayfairFamily);
}

QFont AuthWordmark::trailingFont() const
{
    return appFont(m_size == AuthWordmarkSize::lg ? 28 : 16.8, 700, -0.5);
}

QSize AuthWordmark::sizeHint() const
{
    const QFontMetricsF lead(leadingFont());
    const QFontMetricsF trail(trailingFont());
    const qreal width = lead.horizontalAdvance(kLeading) + kGap + trail.horizontalAdvance(kTrailing);
    // Line height 1.0 would cut the serif's ascenders and descenders; the box keeps the
    // fonts' own ascent and descent around the shared baseline.
    const qreal ascent = qMax(lead.ascent(), trail.ascent());
    const qreal descent = qMax(lead.descent(), trail.descent());
    // Text advances are fractional, so both sides round up; rounding down could clip the last
    // glyph's edge.
    return {int(std::ceil(width)), int(std::ceil(ascent + descent))};
}

void AuthWordmark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(tokensFor(this).foreground);
    const QFontMetricsF lead(leadingFont());
    const QFontMetricsF trail(trailingFont());
    const qreal ascent = qMax(lead.ascent(), trail.ascent());
    const qreal descent = qMax(lead.descent(), trail.descent());
    // Centres the text box vertically, then steps down to the baseline: with height 40, ascent 25
    // and descent 7 it is (40 - 32) / 2 + 25 = 29.
    const qreal baseline = (height() - ascent - descent) / 2 + ascent;
    painter.setFont(leadingFont());
    painter.drawText(QPointF(0, baseline), kLeading);
    painter.setFont(trailingFont());
    painter.drawText(QPointF(lead.horizontalAdvance(kLeading) + kGap, baseline), kTrailing);
}

} // namespace rurevuru

#include "moc_auth_wordmark.cpp"
