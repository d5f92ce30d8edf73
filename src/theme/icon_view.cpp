#include "theme/icon_view.h"

#include "theme/icons.h"
#include "theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

namespace rurevuru {

IconView::IconView(IconId icon, int size, TokenRef token, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_size(size), m_token(token)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The icon font at a size not drawn before is found and loaded on first use, most of a
    // millisecond: here, with the page being made, rather than in its first paint, which
    // already holds the rest of the page.
    QFontMetricsF(Icons::font(size)).height();
}

void IconView::setIcon(IconId icon)
{
    m_icon = icon;
    update();
}

void IconView::setIconSize(int size)
{
    m_size = size;
    setFixedSize(size, size);
    update();
}

void IconView::setColorToken(TokenRef token)
{
    m_token = token;
    m_fixedColor = QColor();
    update();
}

void IconView::setFixedColor(const QColor& color)
{
    m_fixedColor = color;
    update();
}

QColor IconView::currentColor() const
{
    if (m_fixedColor.isValid())
        return m_fixedColor;
    return tokensFor(this).*m_token;
}

void IconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Icons::paint(painter, QRectF(rect()), m_icon, currentColor(), m_size);
}

} // namespace rurevuru

#include "moc_icon_view.cpp"
