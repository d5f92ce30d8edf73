#include "features/calendar/filter_chip.h"

#include "features/calendar/tone_dot.h"
#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {
namespace {

constexpr int kPadX = 11;
constexpr int kPadY = 6;
constexpr int kGap = 6;
constexpr int kRadius = 8;

QFont chipFont()
{
    return roleFont(TypeRole::DetailStrong);
}

} // namespace

FilterChip::FilterChip(const QString& label, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), m_color(color)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setCheckable(false);
    setLabel(label);
}

void FilterChip::setLabel(const QString& label)
{
    if (label == text())
        return;
    setText(label);
    m_textWidth = -1;
    m_shown = QString();
    setAccessibleName(label);
    // Only a label cut at the widest a chip gets needs its whole text on hover.
    setToolTip(sizeHint().width() >= kMaxWidth ? label : QString());
    updateGeometry();
    update();
}

void FilterChip::setColor(const QColor& color)
{
    if (color == m_color && !m_token)
        return;
    m_color = color;
    m_token = nullptr;
    update();
}

void FilterChip::setToken(TokenRef token)
{
    m_token = token;
    update();
}

void FilterChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize FilterChip::sizeHint() const
{
    // Measuring shapes the label, and a row of many chips is asked for its sizes again and
    // again as the page is laid out.
    if (m_textWidth < 0)
        m_textWidth = std::ceil(QFontMetricsF(chipFont()).horizontalAdvance(this->text()));
    const int width = int(2 * kPadX + ToneDot::kSize + kGap + m_textWidth + 2);
    return {qMin(width, int(kMaxWidth)), int(std::ceil(13 * 1.3)) + 2 * kPadY + 2};
}

void FilterChip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FilterChip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FilterChip::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_selected ? lerpColor(tokens.card, tokens.primary, 0.12) : tokens.card;
    if (!m_selected && (m_hovered || isDown()))
        fill = tokens.accent;
    QColor border = m_selected ? lerpColor(tokens.border, tokens.primary, 0.45) : tokens.border;
    if (showsKeyboardFocus(this))
        border = tokens.ring;
    paintRoundedBox(painter, QRectF(rect()), kRadius, fill, border);

    const QRectF dot(kPadX + 1, 0, ToneDot::kSize, height());
    ToneDot::paint(painter, dot, m_token ? tokens.*m_token : m_color);
    const QRectF textBox(dot.right() + kGap, 0, width() - dot.right() - kGap - kPadX - 1, height());
    // Cutting the label shapes it: a page of many chips repaints them far more often than their
    // labels or widths change.
    if (m_shownWidth != textBox.width() || m_shown.isNull()) {
        // A label that fits, as most do, is shown whole without shaping it once more.
        const bool fits = m_textWidth >= 0 && m_textWidth <= textBox.width();
        m_shown = fits ? text() : QFontMetricsF(chipFont()).elidedText(text(), Qt::ElideRight, textBox.width());
        m_shownWidth = textBox.width();
    }
    painter.setFont(chipFont());
    painter.setPen(tokens.foreground);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, m_shown);
}

} // namespace rurevuru

#include "moc_filter_chip.cpp"
