/*
 * Draws one spell name as a rounded button that fits its text. The cast flag decides both size and
 * look: setCast stores it and asks for a new layout and a repaint, sizeHint adds room for the
 * tick, and paintEvent picks the colours and draws the tick into that room.
 */
#include "features/characters/sheet/play/spell_chip.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rurevuru {
namespace {
constexpr int kPadX = 10;
constexpr int kPadY = 6;
constexpr qreal kTick = 10; // the tick is drawn: the bundled font has no check mark glyph
constexpr qreal kTickGap = 5;
} // namespace

SpellChip::SpellChip(const QString& name, QWidget* parent) : QAbstractButton(parent), m_name(name)
{
    setFont(roleFont(TypeRole::Chip));
    setText(name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SpellChip::setCast(bool cast)
{
    if (cast == m_cast)
        return;
    m_cast = cast;
    // paintEvent draws m_name and its own tick, so the mark in the button's text does not reach
    // the screen.
    setText(cast ? m_name + QStringLiteral(" \u2713") : m_name);
    // The size policy is fixed, so the layout must read sizeHint again or the tick would lack
    // room.
    updateGeometry();
    update();
}

QSize SpellChip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const qreal tick = m_cast ? kTickGap + kTick : 0;
    // Rounding up keeps fractions of the text from being cut: a cast name 41.3 wide gives
    // ceil(56.3) + 20 = 77.
    return {int(std::ceil(metrics.horizontalAdvance(m_name) + tick)) + 2 * kPadX,
            int(std::ceil(metrics.height())) + 2 * kPadY};
}

void SpellChip::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_cast ? t.primary : QColor(Qt::transparent);
    const QColor line = m_cast ? t.primary : t.border;
    QColor fillShown = fill;
    if (!m_cast && (isDown() || underMouse()))
        fillShown = withOpacity(t.muted, 0.6);
    paintRoundedBox(painter, QRectF(rect()), 8, fillShown, line);
    const QColor ink = m_cast ? t.primaryForeground : t.foreground;
    painter.setFont(font());
    painter.setPen(ink);
    const QRectF textBox(kPadX, 0, width() - 2 * kPadX, height());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, m_name);
    if (!m_cast)
        return;
    // The same sum as in sizeHint, so the tick ends about kPadX before the right edge.
    const qreal x = kPadX + QFontMetricsF(font()).horizontalAdvance(m_name) + kTickGap;
    const qreal y = height() / 2.0;
    QPainterPath tick;
    tick.moveTo(x, y);
    tick.lineTo(x + kTick * 0.38, y + kTick * 0.36);
    tick.lineTo(x + kTick, y - kTick * 0.4);
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

} // namespace rurevuru

#include "moc_spell_chip.cpp"
