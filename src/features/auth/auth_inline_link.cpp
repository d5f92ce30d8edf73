/*
 * Draws a button as a bare line of text, leaving click and key handling to QAbstractButton.
 * Measuring and painting both take their font from labelFont(), so the size hint fits what is
 * drawn.
 */
#include "features/auth/auth_inline_link.h"

#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {

AuthInlineLink::AuthInlineLink(const QString& label, bool underline, QWidget* parent)
    : QAbstractButton(parent), m_underline(underline)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Focus comes from the Tab key only; a mouse click follows the link without moving focus to
    // it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AuthInlineLink::setLabel(const QString& label)
{
    if (label == text())
        return;
    setText(label);
    // The accessible name was set explicitly, so it would keep the old label if it were not
    // changed too.
    setAccessibleName(label);
    updateGeometry();
    update();
}

QFont AuthInlineLink::labelFont() const
{
    QFont font = roleFont(TypeRole::Label);
    font.setUnderline(m_underline);
    return font;
}

QSize AuthInlineLink::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Fractions round up so that no glyph is cut: an advance of 57.3 gives 58 + 1 = 59, and 14 *
    // 1.43 = 20.02 gives a height of 21.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 1, int(std::ceil(14 * 1.43))};
}

void AuthInlineLink::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(labelFont());
    QColor color = tokens.foreground;
    if (focusPolicy() != Qt::NoFocus && showsKeyboardFocus(this))
        color = tokens.ring;
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace rurevuru

#include "moc_auth_inline_link.cpp"
