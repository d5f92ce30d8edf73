/*
 * Paints a filled circle, centred in its box, in a fixed colour or a theme token's. A set token
 * wins over the colour and is looked up at each paint.
 */
#include "features/calendar/tone_dot.h"

#include "theme/theme_controller.h"

#include <QPainter>

namespace rurevuru {

ToneDot::ToneDot(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color)
{
    setFixedSize(kSize, kSize);
}

void ToneDot::setColor(const QColor& color)
{
    // While a token is set, even an equal colour must go through, since the token hides it until
    // cleared.
    if (color == m_color && !m_token)
        return;
    m_color = color;
    m_token = nullptr;
    update();
}

void ToneDot::setToken(TokenRef token)
{
    m_token = token;
    update();
}

void ToneDot::paint(QPainter& painter, const QRectF& box, const QColor& color, qreal size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(box.center().x() - size / 2, box.center().y() - size / 2, size, size));
    painter.restore();
}

void ToneDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_token ? tokensFor(this).*m_token : m_color, kSize);
}

} // namespace rurevuru
