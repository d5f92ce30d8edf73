/*
 * Draws a share between 0 and 1 as a fill over a rounded track. setShare stores the value and asks
 * for a repaint, and paintEvent reads it together with the theme's colours of that moment.
 */
#include "features/combat/hp_bar.h"

#include "theme/app_tokens.h"
#include "theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace rurevuru {

HpBar::HpBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("combatantHpBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Widget heights are whole pixels, so 6.4 becomes 7 and the track's lower edge is not cut off.
    setFixedHeight(int(std::ceil(kHeight)));
}

void HpBar::setShare(double share)
{
    // NaN is caught first: it compares false with everything, so clamp would let it through to the
    // paint.
    share = std::isnan(share) ? 0.0 : std::clamp(share, 0.0, 1.0);
    if (share == m_share)
        return;
    m_share = share;
    update();
}

QSize HpBar::sizeHint() const
{
    return {120, int(std::ceil(kHeight))};
}

void HpBar::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(0, 0, width(), kHeight);
    const qreal radius = kHeight / 2;
    painter.setBrush(withOpacity(tokens.muted, 0.7));
    painter.drawRoundedRect(track, radius, radius);
    if (m_share <= 0)
        return;
    // The fill is clipped to the track, so a sliver keeps the track's round start.
    QPainterPath clip;
    clip.addRoundedRect(track, radius, radius);
    painter.setClipPath(clip);
    painter.setBrush(lerpColor(tokens.primary, tokens.foreground, 0.25));
    painter.drawRoundedRect(QRectF(0, 0, track.width() * m_share, kHeight), radius, radius);
}

} // namespace rurevuru

#include "moc_hp_bar.cpp"
