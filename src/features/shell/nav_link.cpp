/*
 * Draws and runs one sidebar row by hand on top of a button: an icon, a label, an optional count
 * and a chevron. setFields() replaces what the row shows, and paintEvent() reads it back together
 * with the hover flag and the chevron's turn. A click arrives through Qt's clicked signal at
 * tap(), which runs the callback or else opens the route. In the collapsed form just the icon is
 * painted, and hovering starts a wait for a tooltip with the label.
 */
#include "features/shell/nav_link.h"

#include "theme/app_theme.h"
#include "theme/tabular_text.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"
#include "widgets/overlay_host.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>
#include <QVariantAnimation>

namespace rurevuru {
namespace {

constexpr int kPadding = 8;
constexpr int kIconSize = 16;
constexpr int kGap = 8;

QFont labelFont(bool active)
{
    return roleFont(active ? TypeRole::Strong : TypeRole::Label);
}

QFont countFont()
{
    return roleFont(TypeRole::CaptionStrong);
}

} // namespace

QString countFmt(int count)
{
    // A fixed locale groups digits the same way on every system: 1234567 gives "1,234,567".
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(count);
}

NavLink::NavLink(QWidget* parent) : QAbstractButton(parent), m_turn(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    m_turn->setDuration(kChevronMs);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(0.0);
    connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, &NavLink::tap);
}

void NavLink::setFields(Fields fields)
{
    const bool wasExpanded = m_fields.expanded;
    // The button's text is null before the first call, which sets the chevron in place instead of
    // animating it.
    const bool first = text().isNull();
    m_fields = std::move(fields);
    setText(m_fields.label);
    setAccessibleName(m_fields.label);
    if (first || wasExpanded != m_fields.expanded) {
        const qreal target = m_fields.expanded ? 1.0 : 0.0;
        m_turn->stop();
        if (first) {
            m_turn->setStartValue(target);
            m_turn->setEndValue(target);
        } else {
            m_turn->setStartValue(chevronTurn());
            m_turn->setEndValue(target);
            m_turn->start();
        }
    }
    // An expanded row shows its label itself, so a tooltip still waiting is dropped.
    if (!m_fields.collapsed)
        stopTipTimer();
    update();
}

QString NavLink::countText() const
{
    // Tests whether a count is present, not its value, so a count of 0 shows as "0".
    return m_fields.count && !m_fields.collapsed ? countFmt(*m_fields.count) : QString();
}

qreal NavLink::chevronTurn() const
{
    // 0 is the chevron pointing right and 1 a full quarter turn; at rest the end value holds the
    // answer.
    return m_turn->state() == QAbstractAnimation::Running ? m_turn->currentValue().toReal()
                                                          : m_turn->endValue().toReal();
}

QSize NavLink::sizeHint() const
{
    return {m_fields.collapsed ? kHeight : 200, kHeight};
}

QSize NavLink::minimumSizeHint() const
{
    return {kHeight, kHeight};
}

bool NavLink::event(QEvent* event)
{
    // Qt's own tooltip wait is one setting for the whole program: each row times its own.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QAbstractButton::event(event);
}

void NavLink::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    if (m_fields.collapsed) {
        if (!m_tipTimer)
            m_tipTimer = OverlayHost::of(this)->timers().oneShot();
        m_tipTimer->start(kTooltipWait, [this] { showTip(); });
    }
    update();
    QAbstractButton::enterEvent(event);
}

void NavLink::stopTipTimer()
{
    if (m_tipTimer)
        m_tipTimer->stop();
}

void NavLink::leaveEvent(QEvent* event)
{
    m_hovered = false;
    stopTipTimer();
    // Qt has one tooltip for the whole program, so it is hidden only while its text is this row's
    // label.
    if (QToolTip::isVisible() && QToolTip::text() == m_fields.label)
        QToolTip::hideText();
    update();
    QAbstractButton::leaveEvent(event);
}

// A button paints itself at once, out of turn, as it is pressed and again as it is let go of,
// for a sunken look that a row does not have: the press would paint and flush the window in
// its own turn, and the release again in the turn that opens the page. The row is painted
// with the rest of its turn instead.
void NavLink::mousePressEvent(QMouseEvent* event)
{
    QPointer<NavLink> self(this);
    setUpdatesEnabled(false);
    QAbstractButton::mousePressEvent(event);
    if (self)
        setUpdatesEnabled(true);
}

void NavLink::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler emits clicked, so tap() runs inside it and may end with this row deleted.
    // The guarded pointer is then null and the row is not touched again. Otherwise, enabling
    // updates again also schedules the repaint that was held back.
    QPointer<NavLink> self(this);
    setUpdatesEnabled(false);
    QAbstractButton::mouseReleaseEvent(event);
    if (self)
        setUpdatesEnabled(true);
}

void NavLink::showTip()
{
    // Checked again as the wait ends, since the row may have changed form in the meantime. The tip
    // is placed 4 pixels right of the row, from half its height.
    if (m_fields.collapsed && m_hovered)
        QToolTip::showText(mapToGlobal(QPoint(width() + 4, height() / 2)), m_fields.label, this);
}

void NavLink::tap()
{
    if (m_fields.onTap) {
        // Runs a copy, because the callback may call setFields() on this very row, as
        // CollapsibleNav does through refresh(), and that would replace the function while it is
        // running.
        auto onTap = m_fields.onTap;
        onTap();
    } else if (m_fields.route) {
        goTo(this, *m_fields.route);
    }
}

void NavLink::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_fields.active || m_hovered) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, tokens.sidebarAccent);
    }
    QColor iconColor = m_fields.active ? tokens.sidebarPrimary : tokens.sidebarForeground;
    if (!m_fields.active)
        iconColor.setAlphaF(iconColor.alphaF() * 0.9);
    if (m_fields.collapsed) {
        Icons::paint(painter, QRectF(rect()), m_fields.icon, iconColor, kIconSize);
        return;
    }
    const QRectF iconBox(kPadding, 0, kIconSize, height());
    Icons::paint(painter, iconBox, m_fields.icon, iconColor, kIconSize);

    // The right edge moves left as parts are placed. In a 240 wide row it starts at 232; a chevron
    // takes 218 to 232 and leaves 210; a 20 wide count takes 190 to 210 and leaves 182. The label
    // starts at 8 + 16 + 8 + 2 = 34, so it has 148 of room.
    qreal right = width() - kPadding;
    if (m_fields.expandable || m_fields.active) {
        const QRectF chevronBox(right - 14, (height() - 14) / 2.0, 14, 14);
        painter.save();
        // The origin moves to the chevron's centre so that the rotation turns it in place; the
        // icon is then drawn from -7 to 7 around it.
        painter.translate(chevronBox.center());
        if (m_fields.expandable)
            painter.rotate(90 * chevronTurn());
        const QColor color = m_fields.expandable ? tokens.mutedForeground : tokens.sidebarPrimary;
        Icons::paint(painter, QRectF(-7, -7, 14, 14), IconId(IconName::chevronRight), color, 14);
        painter.restore();
        right = chevronBox.left() - kGap;
    }
    const QString count = countText();
    if (!count.isEmpty()) {
        const QFont font = countFont();
        const qreal width = tabularTextWidth(font, count);
        painter.setPen(tokens.mutedForeground);
        paintTabularText(painter, font, QRectF(right - width, 0, width, height()), count, Qt::AlignRight);
        right -= width + kGap;
    }
    const qreal left = iconBox.right() + kGap + 2;
    const QFont font = labelFont(m_fields.active);
    const QFontMetricsF metrics(font);
    // Kept at 0 or more for a row too narrow to hold the other parts.
    const qreal room = qMax<qreal>(0, right - left);
    // Eliding and shaping the label are repeated only when the label, its room or its font
    // changes, so repaints for hovering or for the chevron's turn reuse the prepared text.
    if (m_shaped.label != m_fields.label || m_shaped.room != room || m_shaped.font != font) {
        m_shaped.label = m_fields.label;
        m_shaped.room = room;
        m_shaped.font = font;
        m_shaped.text.setText(metrics.elidedText(m_fields.label, Qt::ElideRight, room));
        // Without this, QStaticText would guess the format and could render a label containing
        // markup as rich text.
        m_shaped.text.setTextFormat(Qt::PlainText);
        m_shaped.text.prepare(QTransform(), font);
    }
    painter.setFont(font);
    painter.setPen(m_fields.active ? tokens.sidebarAccentForeground : tokens.sidebarForeground);
    // Where a label centred in the row stands: its line's top half the spare height down.
    painter.drawStaticText(QPointF(left, (height() - metrics.height()) / 2), m_shaped.text);
}

} // namespace rurevuru

#include "moc_nav_link.cpp"
