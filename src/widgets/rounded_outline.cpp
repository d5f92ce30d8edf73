#include "widgets/rounded_outline.h"

#include "theme/theme_controller.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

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
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tokensFor(this).*m_token, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius - 0.5, m_radius - 0.5);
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

void paintRoundedSurface(QWidget* widget, qreal radius, const QColor& fill)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(widget->rect()), radius, radius);
}

} // namespace rurevuru
