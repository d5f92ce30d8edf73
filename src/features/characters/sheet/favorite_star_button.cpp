/*
 * Paints a star whose look follows m_favorite: a filled path when set, an outlined icon when not.
 * Nothing here flips the state on a click; that takes a call to setFavorite.
 */
#include "features/characters/sheet/favorite_star_button.h"

#include "theme/icons.h"
#include "theme/theme_controller.h"
#include "widgets/star_path.h"

#include <QPainter>

namespace rurevuru {
namespace {

constexpr int kStarSize = 18;

} // namespace

FavoriteStarButton::FavoriteStarButton(QWidget* parent) : PaintedButton(parent)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFavorite(false);
}

// The tooltip names what a click is for, not the present state, and the accessible name is copied
// from it, so it must be set first.
void FavoriteStarButton::setFavorite(bool favorite)
{
    m_favorite = favorite;
    setToolTip(favorite ? QStringLiteral("Unfavorite") : QStringLiteral("Favorite"));
    setAccessibleName(toolTip());
    update();
}

void FavoriteStarButton::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFill(painter, tokens, isActive());
    if (m_favorite) {
        painter.setPen(QPen(glyphColor(tokens.primary), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(glyphColor(tokens.primary));
        // The 1.5 wide pen reaches 0.75 beyond the path, which is given 16 instead of 18.
        painter.drawPath(starPath(QRectF(rect()).center(), kStarSize - 2));
        return;
    }
    Icons::paint(painter, QRectF(rect()), IconId("star"), glyphColor(tokens.foreground), kStarSize);
}

} // namespace rurevuru

#include "moc_favorite_star_button.cpp"
