/*
 * Paints a checkable button as a box followed by its text. QAbstractButton supplies the clicks,
 * keys and checked state; sizeHint and paintEvent use the same constants, so they must change
 * together.
 */
#include "features/characters/sheet/edit/edit_check_row.h"

#include "theme/app_style.h"
#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/theme_controller.h"

#include <QPainter>

namespace rurevuru {

EditCheckRow::EditCheckRow(const QString& text, bool checked, QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(checked);
    setText(text);
    setFont(AppTheme::textFont(TextRole::BodyMedium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, [this] { update(); });
}

QSize EditCheckRow::sizeHint() const
{
    return {kBox + kGap + fontMetrics().horizontalAdvance(text()), kHeight};
}

void EditCheckRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTokens& tokens = tokensFor(this);
    // The half-pixel offsets let a one-pixel outline fall on whole pixels: in a row 36 high the
    // box runs from 9.5 to 26.5.
    const QRectF box(0.5, (height() - kBox) / 2.0 + 0.5, kBox - 1, kBox - 1);
    paintCheckBox(painter, box, isChecked(), tokens);
    if (showsKeyboardFocus(this)) {
        painter.setPen(QPen(tokens.ring, 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by 1 because the pen is 2 wide and reaches 1 outwards, which would otherwise be
        // cut off at the widget's edge.
        painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 6, 6);
    }
    painter.setPen(tokens.foreground);
    painter.setFont(font());
    const QRect textRect(kBox + kGap, 0, width() - kBox - kGap, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

} // namespace rurevuru

#include "moc_edit_check_row.cpp"
