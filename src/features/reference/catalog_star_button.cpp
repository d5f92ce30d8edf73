#include "features/reference/catalog_star_button.h"

#include "theme/icons.h"
#include "theme/theme_controller.h"
#include "widgets/page_helpers.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace rurevuru {
namespace {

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

CatalogStarButton::CatalogStarButton(int iconSize, QWidget* parent)
    : PaintedButton(parent), m_iconSize(iconSize)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setObjectName(QStringLiteral("catalogStarButton"));
    setFavored(false);
}

void CatalogStarButton::setFavored(bool favored)
{
    m_favored = favored;
    setToolTip(favored ? QStringLiteral("Remove favorite") : QStringLiteral("Add to favorites"));
    setAccessibleName(toolTip());
    update();
}

void CatalogStarButton::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFill(painter, tokens, isActive());
    if (m_favored) {
        const QColor tone = glyphColor(favoriteTone(this));
        painter.setPen(QPen(tone, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(tone);
        painter.drawPath(starPath(QRectF(rect()).center(), m_iconSize - 2));
        return;
    }
    Icons::paint(painter, QRectF(rect()), IconId("star"), glyphColor(tokens.mutedForeground), m_iconSize);
}

} // namespace rurevuru

#include "moc_catalog_star_button.cpp"
