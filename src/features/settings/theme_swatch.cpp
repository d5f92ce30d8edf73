/*
 * Draws a round, checkable-looking button whose selected look fades in and out. One number between
 * 0 and 1, from selection(), drives the ring and centre mark: setSelected() starts the animation,
 * each step asks for a repaint, and paintEvent() reads the number back. Painting and hit testing
 * share circle(), so the clickable area follows the disc wherever layout puts it.
 */
#include "features/settings/theme_swatch.h"

#include "state/theme_hex.h"
#include "theme/icons.h"
#include "theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace rurevuru {

namespace {

constexpr qreal kInnerRing = 2;
constexpr qreal kOuterRing = 4;
constexpr qreal kDot = 7;
constexpr qreal kDotShadow = 1;
constexpr qreal kMarkSize = 12;
constexpr qreal kBorderOpacity = 0.18;
constexpr qreal kDotShadowOpacity = 0.25;
// Painted when a non-empty hex does not parse, so the swatch still shows a disc.
const QColor kFallback = QColor(0x25, 0x25, 0x25);

void fillDisc(QPainter& painter, const QPointF& centre, qreal radius, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

ThemeSwatch::ThemeSwatch(const QString& hex, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_hex(hex), m_turn(new QVariantAnimation(this))
{
    setToolTip(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the swatch, but a mouse click does not move focus to it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_turn->setDuration(kTransitionMs);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize ThemeSwatch::sizeHint() const
{
    // 32 plus 4 on both sides gives 40 by 40.
    return {kDiameter + 2 * kRingRoom, kDiameter + 2 * kRingRoom};
}

void ThemeSwatch::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    // Read before m_selected changes and the animation stops, since selection() depends on both. A
    // swatch deselected at 0.4 fades from 0.4 instead of jumping to 1.
    const qreal from = selection();
    m_selected = selected;
    m_turn->stop();
    if (isVisible()) {
        m_turn->setStartValue(from);
        m_turn->setEndValue(selected ? 1.0 : 0.0);
        m_turn->start();
    }
    // Needed for a hidden swatch, which takes its final look without an animation to request
    // repaints.
    update();
}

qreal ThemeSwatch::selection() const
{
    if (m_turn->state() == QAbstractAnimation::Running)
        return m_turn->currentValue().toReal();
    return m_selected ? 1.0 : 0.0;
}

QRectF ThemeSwatch::circle() const
{
    const QPointF centre = QRectF(rect()).center();
    return {centre.x() - kDiameter / 2.0, centre.y() - kDiameter / 2.0, qreal(kDiameter), qreal(kDiameter)};
}

bool ThemeSwatch::hitButton(const QPoint& pos) const
{
    // Clicks on the ring or in the corners miss: an offset of (12, 12) gives 288, above 16
    // squared, 256.
    const QPointF offset = QPointF(pos) - circle().center();
    const qreal reach = kDiameter / 2.0;
    return offset.x() * offset.x() + offset.y() * offset.y() <= reach * reach;
}

void ThemeSwatch::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    const qreal selected = selection();
    const QRectF box = circle();
    const QPointF centre = box.center();
    const qreal radius = kDiameter / 2.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    if (selected > 0) {
        // Two unblurred rings: the background one first, the wider foreground one over it.
        painter.setOpacity(selected);
        fillDisc(painter, centre, radius + kInnerRing, t.background);
        fillDisc(painter, centre, radius + kOuterRing, t.foreground);
        painter.setOpacity(1);
    }

    QPainterPath disc;
    disc.addEllipse(box);
    if (m_hex.isEmpty()) {
        painter.save();
        // The clip cuts the square fill and the triangle to the disc; restore() lifts it before
        // the border is drawn.
        painter.setClipPath(disc);
        painter.fillRect(box, t.background);
        QPolygonF topLeft;
        topLeft << box.topLeft() << box.topRight() << box.bottomLeft();
        painter.setPen(Qt::NoPen);
        painter.setBrush(t.foreground);
        painter.drawPolygon(topLeft);
        painter.restore();
    } else {
        // fromRgba keeps the parsed alpha, which the plain QRgb constructor would drop.
        const std::optional<std::uint32_t> argb = parseThemeHex(m_hex);
        painter.fillPath(disc, argb ? QColor::fromRgba(*argb) : kFallback);
    }
    painter.setPen(QPen(withOpacity(t.foreground, kBorderOpacity), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1-wide stroke inside the disc, between radius 15 and 16.
    painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));

    if (selected <= 0)
        return;
    painter.setOpacity(selected);
    if (m_hex.isEmpty()) {
        Icons::paint(painter,
                     QRectF(centre.x() - kMarkSize / 2, centre.y() - kMarkSize / 2, kMarkSize, kMarkSize),
                     IconId("check"), t.background, kMarkSize);
    } else {
        // A black disc of radius 4.5 at alpha 63 leaves a soft 1-wide rim around the white dot of
        // radius 3.5.
        fillDisc(painter, centre, kDot / 2 + kDotShadow, QColor(0, 0, 0, int(255 * kDotShadowOpacity)));
        fillDisc(painter, centre, kDot / 2, Qt::white);
    }
}

} // namespace rurevuru

#include "moc_theme_swatch.cpp"
