/*
 * Paints a pill-shaped button as wide as its label, with clicks left to QAbstractButton. Focus
 * changes the outline's colour and hover or a press the fill's opacity, so neither moves the
 * layout.
 */
#include "features/characters/turn_flow/pick_chip.h"

#include "theme/app_tokens.h"
#include "theme/focus_ring.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {

namespace {
constexpr int kPadX = 10;
constexpr int kHeight = 26;
} // namespace

PickChip::PickChip(const QString& label, QWidget* parent) : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    setFont(roleFont(TypeRole::Caption));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Repaints on enter and leave, which paintEvent needs as it reads underMouse.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PickChip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // A label 40.3 wide gives 41 + 20 + 2 = 63; rounding down could cut its last glyph.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * kPadX + 2, kHeight};
}

void PickChip::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the one-pixel outline falls on whole pixels and stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool hot = underMouse() || isDown();
    painter.setPen(QPen(showsKeyboardFocus(this) ? tokens.ring : tokens.border, 1));
    painter.setBrush(withOpacity(tokens.muted, hot ? 0.9 : 0.55));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(tokens.foreground);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace rurevuru

#include "moc_pick_chip.cpp"
