/*
 * Draws a square star button and keeps its look in step with whether the entry is favoured.
 * setFavored stores the state, rewrites the tooltip and accessible name, and asks for a repaint;
 * paintEvent then picks the colour and hands over to the static paintStar, which the table
 * delegate also calls with its own painter.
 */
#include "features/reference/catalog_star_button.h"

#include "theme/icons.h"
#include "theme/theme_controller.h"
#include "widgets/page_helpers.h"
#include "widgets/star_path.h"

#include <QPainter>

namespace rurevuru {
CatalogStarButton::CatalogStarButton(int iconSize, QWidget* parent)
    : PaintedButton(parent), m_iconSize(iconSize)
{
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setObjectName(QStringLiteral("catalogStarButton"));
    // Called although the member already starts out false, because this gives the button its first
    // tooltip and accessible name.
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
    const QColor color = glyphColor(m_favored ? favoriteTone(this) : tokens.mutedForeground);
    paintStar(painter, QRectF(rect()), m_iconSize, m_favored, color);
}

void CatalogStarButton::paintStar(QPainter& painter, const QRectF& box, int iconSize, bool favored,
                                  const QColor& color)
{
    if (!favored) {
        Icons::paint(painter, box, IconId("star"), color, iconSize);
        return;
    }
    // The painter may belong to a caller that goes on drawing, so the pen, brush and render hint
    // are put back afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(starPath(box.center(), iconSize - 2));
    painter.restore();
}

} // namespace rurevuru

#include "moc_catalog_star_button.cpp"
