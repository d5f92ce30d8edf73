/*
 * Draws a star of fixed size whose shape, colour, tooltip and accessible name follow one flag.
 * setFavorite() keeps them together, and paintEvent() reads the flag afresh on each repaint.
 */
#include "features/contacts/contact_star_button.h"

#include "features/contacts/favorite_star_icon.h"
#include "theme/theme_controller.h"
#include "widgets/page_helpers.h"

#include <QPainter>

namespace rurevuru {

ContactStarButton::ContactStarButton(QWidget* parent) : PaintedButton(parent)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    m_favorite = true; // so that the first call sets the tooltip
    setFavorite(false);
}

void ContactStarButton::setFavorite(bool favorite)
{
    // An unchanged value ends here, without touching the tooltip or asking for a repaint.
    if (favorite == m_favorite)
        return;
    m_favorite = favorite;
    setToolTip(favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"));
    // Reads back the tooltip just set, so this line must stay after setToolTip().
    setAccessibleName(toolTip());
    update();
}

void ContactStarButton::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFill(painter, tokens, isActive());
    const QColor color = glyphColor(m_favorite ? favoriteTone(this) : tokens.mutedForeground);
    FavoriteStarIcon::paint(painter, QRectF(rect()), kStarSize, m_favorite, color);
}

} // namespace rurevuru

#include "moc_contact_star_button.cpp"
