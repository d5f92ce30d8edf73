/*
 * Lays a small count badge over the shared icon button and turns a count into the text it shows. A
 * changed text schedules a repaint, and painting stops after the plain button when the text is
 * empty.
 */
#include "features/shell/top_bar_icon_button.h"

#include "theme/app_theme.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"

#include <QPainter>

namespace rurevuru {

TopBarIconButton::TopBarIconButton(IconId icon, const QString& tooltip, QWidget* parent)
    : AppIconButton(icon, tooltip, kSize, parent)
{}

void TopBarIconButton::setBadge(const QString& text)
{
    if (text == m_badge)
        return;
    m_badge = text;
    update();
}

void TopBarIconButton::paintEvent(QPaintEvent* event)
{
    AppIconButton::paintEvent(event);
    if (m_badge.isEmpty())
        return;
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A count squeezed into a 14-pixel badge on the icon, smaller than any text role.
    const QFont font = appFont(9, 600);
    painter.setFont(font);
    const qreal height = 14;
    // Never narrower than it is high: text 5 wide gives max(14, 13) = 14, a circle, and text 12
    // wide gives 20, a pill.
    const qreal width = std::max(height, QFontMetricsF(font).horizontalAdvance(m_badge) + 8);
    // The right edge stays fixed, so longer text grows leftwards over the icon.
    const QRectF box(rect().width() - width, 0, width, height);
    painter.setPen(QPen(tokens.background, 1.5));
    painter.setBrush(tokens.primary);
    painter.drawRoundedRect(box, height / 2, height / 2);
    painter.setPen(tokens.primaryForeground);
    drawTextKept(painter, box, Qt::AlignCenter, m_badge);
}

QString pinsBadgeText(int count)
{
    if (count <= 0)
        return {};
    return count > 9 ? QStringLiteral("9+") : QString::number(count);
}

} // namespace rurevuru

#include "moc_top_bar_icon_button.cpp"
