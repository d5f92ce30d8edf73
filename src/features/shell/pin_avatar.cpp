/*
 * Paints a single letter on a coloured rounded square. setPin reduces the title to its letter and
 * stores the kind; paintEvent looks the fill up from the current theme's tokens each time, so no
 * colour is stored that a theme change could leave stale.
 */
#include "features/shell/pin_avatar.h"

#include "theme/app_theme.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QPainter>

namespace rurevuru {

PinAvatar::PinAvatar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pinAvatar"));
    setFixedSize(kSize, kSize);
}

void PinAvatar::setPin(const QString& title, const QString& kind)
{
    // Letters are compared, not titles: going from "Goblin" to "Giant" within one kind needs no
    // repaint.
    const QString letter = letterOf(title);
    if (letter == m_letter && kind == m_kind)
        return;
    m_letter = letter;
    m_kind = kind;
    update();
}

QString PinAvatar::letterOf(const QString& title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // A character outside the basic plane takes two UTF-16 units, and cutting after the first
    // would leave half a pair. Upper-casing comes after the cut and may lengthen the text, as "ß"
    // becomes "SS".
    const int units = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(units).toUpper();
}

QColor PinAvatar::fillFor(const QString& kind, const AppTokens& tokens)
{
    if (kind == QLatin1String("combat"))
        return lerpColor(tokens.destructive, tokens.sidebarPrimary, 0.28);
    if (kind == QLatin1String("campaign"))
        return lerpColor(QColor(0x0F, 0x76, 0x6E), tokens.sidebarPrimary, 0.30);
    if (kind == QLatin1String("npc"))
        return lerpColor(tokens.sidebarPrimary, tokens.sidebarAccent, 0.28);
    if (kind == QLatin1String("session"))
        return lerpColor(QColor(0x7C, 0x3A, 0xED), tokens.sidebarPrimary, 0.35);
    // Character pins end here, as does any kind not named above.
    return tokens.sidebarPrimary;
}

void PinAvatar::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillFor(m_kind, tokens));
    painter.drawRoundedRect(QRectF(rect()), 6.4, 6.4);
    painter.setPen(tokens.sidebarPrimaryForeground);
    // The dense role in bold, as the avatar's letter is set.
    QFont font = roleFont(TypeRole::DetailStrong);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    drawTextKept(painter, rect(), Qt::AlignCenter, m_letter);
}

} // namespace rurevuru

#include "moc_pin_avatar.cpp"
