#include "widgets/rounded_outline.h"

#include "theme/theme_controller.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <numbers>

namespace rurevuru {

RoundedOutline::RoundedOutline(qreal radius, TokenRef token, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_token(token)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_StaticContents);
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
    paintRoundedOutline(this, m_radius, tokensFor(this).*m_token);
}

void RoundedOutline::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    repaintRoundedEdges(this, event, m_radius);
}

void repaintRoundedEdges(QWidget* widget, const QResizeEvent* event, qreal radius)
{
    const QSize old = event->oldSize();
    if (!old.isValid() || old.width() != event->size().width()) {
        widget->update();
        return;
    }
    const int edge = int(std::ceil(radius)) + 2;
    const int bottom = qMin(old.height(), event->size().height());
    widget->update(QRect(0, bottom - edge, event->size().width(), edge));
}

void paintRoundedOutline(QWidget* widget, qreal radius, const QColor& colour)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5,
                            radius - 0.5);
}

int roundedOutlineInset(qreal radius)
{
    // The stroke covers distances radius - 1 .. radius from each corner's centre. A child
    // whose corner sits at (inset, inset) stays inside the stroke's inner edge when its
    // distance to that centre, (radius - inset) * sqrt(2), is at most radius - 1; half a
    // pixel more leaves room for antialiasing. Straight edges need one pixel.
    if (radius <= 1)
        return 1;
    const qreal corner = radius - (radius - 1) / std::numbers::sqrt2 + 0.5;
    return qMax(1, int(std::ceil(corner)));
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
