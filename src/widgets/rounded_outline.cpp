#include "widgets/rounded_outline.h"

#include "theme/theme_controller.h"

#include <QPainter>

namespace rurevuru {

RoundedOutline::RoundedOutline(qreal radius, TokenRef token, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_token(token)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    cover();
}

void RoundedOutline::cover()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    raise();
}

void RoundedOutline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tokensFor(this).*m_token, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius - 0.5, m_radius - 0.5);
}

void paintRoundedSurface(QWidget* widget, qreal radius, const QColor& fill)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(widget->rect()), radius, radius);
}

} // namespace rurevuru
