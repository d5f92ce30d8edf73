/*
 * Sizes and paints a one-line link from four shared spacing constants, so the hinted width is what
 * the painted parts take up. Painting goes from the fill to the icon, then the chevron when
 * selected, then the label in the room left over. A label too wide for that room is elided, and
 * one that fits is drawn from a text layout kept between paints.
 */
#include "widgets/toc_link.h"

#include "theme/app_theme.h"
#include "theme/kept_text.h"
#include "theme/text_lines.h"
#include "theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {

namespace {

constexpr int kPadX = 11;
constexpr int kPadY = 9;
constexpr int kIcon = 16;
constexpr int kGap = 10;

QFont linkFont()
{
    return appFont(14, 500);
}

} // namespace

TocLink::TocLink(IconId icon, const QString& label, bool selected, QWidget* parent)
    : PaintedButton(parent), m_icon(icon), m_selected(selected)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TocLink::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    // Neither size hint depends on the selection, so a repaint is enough.
    m_selected = selected;
    update();
}

QSize TocLink::sizeHint() const
{
    const QFontMetricsF metrics(linkFont());
    // Room for the chevron is counted even while it is hidden. A label 100 wide gives 11 + 16 + 10
    // + 100 + 10 + 16 + 11 = 174.
    const int textWidth = int(std::ceil(oneLineAdvance(text(), linkFont())));
    const int line = qMax(kIcon, int(std::ceil(metrics.height())));
    return {kPadX + kIcon + kGap + textWidth + kGap + kIcon + kPadX, kPadY + line + kPadY};
}

QSize TocLink::minimumSizeHint() const
{
    // Leaves out the label and one gap: 11 + 16 + 10 + 16 + 11 = 64.
    return {kPadX + kIcon + kGap + kIcon + kPadX, sizeHint().height()};
}

void TocLink::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFill(painter, tokens, m_selected || isHovered() || isDown());
    const QRectF inner = QRectF(rect()).adjusted(kPadX, kPadY, -kPadX, -kPadY);
    Icons::paint(painter, QRectF(inner.left(), inner.top(), kIcon, inner.height()), m_icon, tokens.foreground,
                 kIcon);
    qreal textRight = inner.right();
    if (m_selected) {
        Icons::paint(painter, QRectF(inner.right() - kIcon, inner.top(), kIcon, inner.height()),
                     IconId(IconName::chevronRight), tokens.foreground, kIcon);
        textRight -= kIcon;
    }
    const QFont font = linkFont();
    const QFontMetricsF metrics(font);
    // At that hinted width of 174 the box is 126 wide, or 110 when selected, so the label passes
    // the fit test either way.
    const QRectF textBox(inner.left() + kIcon + kGap, inner.top(), textRight - inner.left() - kIcon - kGap,
                         inner.height());
    painter.setFont(font);
    painter.setPen(tokens.foreground);
    // A label that fits, as nearly all do, is drawn as it is: cutting it would shape it once
    // more at every paint, for fifteen links at once when a contents card first shows.
    const bool fits = oneLineAdvance(text(), font) < textBox.width() - 1;
    if (!fits) {
        drawTextKept(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     elidedKept(font, text(), textBox.width()));
        return;
    }
    if (m_labelText != text() || m_label.text().isEmpty()) {
        m_labelText = text();
        m_label.setText(m_labelText);
        // QStaticText guesses the format by default, so a label that looks like markup would be
        // read as rich text.
        m_label.setTextFormat(Qt::PlainText);
        m_label.prepare(QTransform(), font);
    }
    // Where a label centred in the box stands: its line's top half the spare height down.
    painter.drawStaticText(QPointF(textBox.left(), textBox.top() + (textBox.height() - metrics.height()) / 2),
                           m_label);
}

} // namespace rurevuru

#include "moc_toc_link.cpp"
