/*
 * Lays out one child inside a rounded, bordered box and paints that box with its shadow. The
 * layout's margins are the padding plus the room the shadow needs, and cardRect() takes the same
 * shadow room off the widget's rectangle, so the child and the painted box stay aligned.
 */
#include "widgets/app_card.h"

#include "theme/box_shadow_painter.h"
#include "theme/theme_controller.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rurevuru {

AppCard::AppCard(QWidget* child, const QMargins& padding, QWidget* parent)
    : QWidget(parent), m_padding(padding)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    setPadding(padding);
    setChild(child);
}

QMargins AppCard::shadowMargins() const
{
    // Only distances are taken from this shadow, so black merely fills the colour argument.
    // Rounding up keeps fractional reaches inside the widget: 2.25 reserves 3 pixels.
    const QMarginsF extent = BoxShadowPainter::shadowExtent(AppTokens::shadowXs(Qt::black));
    return {int(std::ceil(extent.left())), int(std::ceil(extent.top())), int(std::ceil(extent.right())),
            int(std::ceil(extent.bottom()))};
}

// The card deletes the child it replaces, at the next return to the event loop, so a caller must
// not keep using the old one. Passing null empties the card.
void AppCard::setChild(QWidget* child)
{
    if (m_child == child)
        return;
    if (m_child != nullptr) {
        m_layout->removeWidget(m_child);
        m_child->deleteLater();
    }
    m_child = child;
    if (m_child != nullptr)
        m_layout->addWidget(m_child);
}

void AppCard::setPadding(const QMargins& padding)
{
    m_padding = padding;
    m_layout->setContentsMargins(padding + shadowMargins());
}

QRect AppCard::cardRect() const
{
    return rect().marginsRemoved(shadowMargins());
}

void AppCard::paintEvent(QPaintEvent* event)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    const std::vector<BoxShadow> shadows = AppTokens::shadowXs(tokens.foreground);
    const QMarginsF reach = BoxShadowPainter::shadowExtent(shadows);
    // A card around a long list is mostly scrolled away: filling and outlining the whole of
    // it cost more than the rows that show.
    const QRectF box = roundedBoxPart(
        QRectF(cardRect()), 14, event->rect(),
        std::max({reach.left(), reach.top(), reach.right(), reach.bottom()}));
    BoxShadowPainter::paint(painter, box, 14, shadows, tokens.card.alpha() == 255);
    paintRoundedBox(painter, box, 14, tokens.card, tokens.border);
}

} // namespace rurevuru

#include "moc_app_card.cpp"
