#include "features/campaigns/hub/maps/campaign_map_pin.h"

#include "theme/app_theme.h"
#include "theme/app_tokens.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/zoom_viewport.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rurevuru {

namespace {

constexpr qreal kPadX = 6.4;
constexpr qreal kPadY = 2;
constexpr qreal kGap = 2;
// The turned head reaches past its square by this much on every side (shadow included).
constexpr qreal kHeadOverhang = 5;

QFont captionFont()
{
    // Set between two text roles, at the size its design gives a pin's caption.
    return appFont(11.5, 600);
}

// The head: a square with every corner rounded but the bottom-left one.
QPainterPath headPath(qreal side)
{
    const qreal r = std::min<qreal>(12, side / 2);
    QPainterPath path;
    path.moveTo(0, r);
    path.arcTo(0, 0, 2 * r, 2 * r, 180, -90);
    path.lineTo(side - r, 0);
    path.arcTo(side - 2 * r, 0, 2 * r, 2 * r, 90, -90);
    path.lineTo(side, side - r);
    path.arcTo(side - 2 * r, side - 2 * r, 2 * r, 2 * r, 0, -90);
    path.lineTo(0, side);
    path.closeSubpath();
    return path;
}

} // namespace

CampaignMapPin::CampaignMapPin(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("mapPin"));
}

void CampaignMapPin::setPin(const QString& name, bool secret, bool selected, std::function<void()> onTap)
{
    m_name = name;
    m_secret = secret;
    m_selected = selected;
    m_onTap = std::move(onTap);
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    resize(sizeHint());
    updateInView(this);
}

void CampaignMapPin::tap()
{
    // A copy runs: the tap may rebuild the map, which hands this pin a new callback.
    if (const std::function<void()> onTap = m_onTap)
        onTap();
}

qreal CampaignMapPin::captionHeight() const
{
    return std::ceil(11.5 * 1.25) + 2 * kPadY + 2;
}

qreal CampaignMapPin::captionWidth() const
{
    const QFontMetricsF metrics(captionFont());
    return std::min(kCaptionMaxWidth, std::ceil(metrics.horizontalAdvance(m_name)) + 2 * kPadX + 2);
}

QString CampaignMapPin::shownCaption() const
{
    const QFontMetricsF metrics(captionFont());
    return metrics.elidedText(m_name, Qt::ElideRight, captionWidth() - 2 * kPadX - 2);
}

QPointF CampaignMapPin::tip() const
{
    // The head's centre, and half its diagonal below that once it is turned.
    return QPointF(width() / 2.0, kHeadOverhang + headSide() / 2 + headSide() / std::numbers::sqrt2);
}

QSize CampaignMapPin::sizeHint() const
{
    const qreal width = std::max(captionWidth(), headSide() + 2 * kHeadOverhang);
    const qreal height = kHeadOverhang + headSide() + kGap + captionHeight();
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void CampaignMapPin::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal side = headSide();

    // Head, turned a quarter of pi anticlockwise about its centre: the square corner points down.
    const QColor fill = m_secret ? lerpColor(tokens.primary, tokens.mutedForeground, 0.45) : tokens.primary;
    painter.save();
    painter.translate(w / 2, kHeadOverhang + side / 2);
    painter.rotate(-45);
    painter.translate(-side / 2, -side / 2);
    const QPainterPath head = headPath(side);
    const qreal spread = m_selected ? 2 : 1;
    painter.setPen(QPen(withOpacity(tokens.primary, m_selected ? 0.55 : 0.35), 2 * spread));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(head.translated(0, 0)); // the hard shadow: a ring of the spread around the head
    painter.setPen(QPen(tokens.background, 2));
    painter.setBrush(fill);
    painter.drawPath(head);
    painter.restore();

    // Caption pill.
    const qreal cw = captionWidth();
    const QRectF pill((w - cw) / 2 + 0.5, kHeadOverhang + side + kGap + 0.5, cw - 1, captionHeight() - 1);
    painter.setPen(QPen(m_selected ? tokens.primary : tokens.border, 1));
    painter.setBrush(withOpacity(tokens.popover, 0.92));
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setFont(captionFont());
    painter.setPen(tokens.popoverForeground);
    painter.drawText(pill.adjusted(kPadX, 0, -kPadX, 0), Qt::AlignCenter, shownCaption());
}

void CampaignMapPin::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CampaignMapPin::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        tap();
}

} // namespace rurevuru
