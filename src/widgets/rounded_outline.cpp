#include "widgets/rounded_outline.h"

#include "theme/box_shadow_painter.h"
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
    strokeRoundedOutline(painter, widget->rect(), radius, colour);
}

void strokeRoundedOutline(QPainter& painter, const QRect& rect, qreal radius, const QColor& colour)
{
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    // An antialiased stroke costs a blend call for every pixel it covers, which on a page of
    // cards is much of a first paint. Its straight runs cover whole pixels on a whole-pixel
    // grid, so they are filled as such, and only the corners are stroked, each as the corner
    // of an outline two corners a side, clipped to its square: the same pixels (a corner's
    // depend only on its own curve) for a fraction of the work, as a stroke clipped still
    // costs work on every row it spans.
    const int corner = int(std::ceil(radius)) + 1;
    const QTransform& transform = painter.worldTransform();
    const qreal scale = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const bool wholePixels = transform.type() <= QTransform::TxTranslate &&
                             transform.dx() == std::round(transform.dx()) &&
                             transform.dy() == std::round(transform.dy()) && scale == std::round(scale);
    if (!wholePixels || painter.hasClipping() || rect.width() <= 2 * corner || rect.height() <= 2 * corner) {
        painter.drawRoundedRect(box, radius - 0.5, radius - 0.5);
        painter.restore();
        return;
    }
    const QRect corners[] = {
        QRect(rect.left(), rect.top(), corner, corner),
        QRect(rect.right() - corner + 1, rect.top(), corner, corner),
        QRect(rect.left(), rect.bottom() - corner + 1, corner, corner),
        QRect(rect.right() - corner + 1, rect.bottom() - corner + 1, corner, corner),
    };
    const int side = 2 * corner;
    const QPoint origins[] = {
        rect.topLeft(),
        QPoint(rect.right() + 1 - side, rect.top()),
        QPoint(rect.left(), rect.bottom() + 1 - side),
        QPoint(rect.right() + 1 - side, rect.bottom() + 1 - side),
    };
    for (int i = 0; i < 4; ++i) {
        painter.setClipRect(corners[i]);
        painter.drawRoundedRect(QRectF(QRect(origins[i], QSize(side, side))).adjusted(0.5, 0.5, -0.5, -0.5),
                                radius - 0.5, radius - 0.5);
    }
    painter.restore();
    const int across = rect.width() - 2 * corner;
    const int down = rect.height() - 2 * corner;
    painter.fillRect(QRect(rect.left() + corner, rect.top(), across, 1), colour);
    painter.fillRect(QRect(rect.left() + corner, rect.bottom(), across, 1), colour);
    fillInBands(painter, QRect(rect.left(), rect.top() + corner, 1, down), colour);
    fillInBands(painter, QRect(rect.right(), rect.top() + corner, 1, down), colour);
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

void paintRoundedSurface(QWidget* widget, qreal radius, const QColor& fill, const QRect& painted)
{
    QPainter painter(widget);
    fillRoundedRect(painter, roundedBoxPart(QRectF(widget->rect()), radius, painted), radius, fill);
}

} // namespace rurevuru
