#include "features/characters/sheet/favorite_star_button.h"

#include "theme/icons.h"
#include "theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace rurevuru {
namespace {

constexpr int kStarSize = 18;

// A five-pointed star filling a square of the given size around the centre.
QPainterPath starPath(QPointF centre, qreal size)
{
    QPainterPath path;
    const qreal outer = size / 2.0;
    const qreal inner = outer * 0.42;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle) + 0.8);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

FavoriteStarButton::FavoriteStarButton(QWidget* parent) : PaintedButton(parent)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFavorite(false);
}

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
        painter.drawPath(starPath(QRectF(rect()).center(), kStarSize - 2));
        return;
    }
    Icons::paint(painter, QRectF(rect()), IconId("star"), glyphColor(tokens.foreground), kStarSize);
}

} // namespace rurevuru

#include "moc_favorite_star_button.cpp"
