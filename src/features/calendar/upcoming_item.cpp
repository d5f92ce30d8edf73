/*
 * Builds one clickable row from three labels, a colour dot and a pin button, and turns mouse and
 * keyboard input into two signals. setEntry pushes an entry's values into the children the
 * constructor made, so the same widget can show another entry later. The event handlers keep
 * m_hovered and m_pressed and ask for a repaint; paintEvent reads both, with the focus state, to
 * choose fill and ring.
 */
#include "features/calendar/upcoming_item.h"

#include "features/calendar/tone_dot.h"
#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/pin_toggle_button.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace rurevuru {
namespace {

constexpr int kRadius = 10;

// The label comes back without a parent; it gets one when the constructor adds its layout to the
// row's.
TextLabel* line(TypeRole role, TokenRef token)
{
    auto* label = new TextLabel;
    applyRole(label, role);
    label->setColorToken(token);
    label->setToolTipWhenCut(true);
    return label;
}

} // namespace

UpcomingItem::UpcomingItem(QWidget* parent)
    : QWidget(parent), m_when(line(TypeRole::Detail, &AppTokens::mutedForeground)),
      m_title(line(TypeRole::Strong, &AppTokens::foreground)), m_dot(new ToneDot),
      m_owner(line(TypeRole::Detail, &AppTokens::mutedForeground)), m_pin(new PinToggleButton(false))
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the row, but a mouse click does not give it focus.
    setFocusPolicy(Qt::TabFocus);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(space::xxs);
    texts->addWidget(m_when);
    texts->addWidget(m_title);
    auto* owner = new QHBoxLayout;
    owner->setContentsMargins(0, 0, 0, 0);
    owner->setSpacing(space::sm);
    owner->addWidget(m_dot, 0, Qt::AlignVCenter);
    owner->addWidget(m_owner, 1);
    texts->addLayout(owner);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::mdLg, space::md, space::sm, space::md);
    row->setSpacing(space::md);
    row->addLayout(texts, 1);
    row->addWidget(m_pin, 0, Qt::AlignTop);
    // The click is only passed on: this class sets the shown pin state in setEntry alone.
    connect(m_pin, &QAbstractButton::clicked, this, &UpcomingItem::pinToggled);
}

void UpcomingItem::setEntry(const UpcomingEntry& entry)
{
    // Equality covers every field, so a change of the pin or the tone alone still gets through.
    if (entry == m_entry)
        return;
    m_entry = entry;
    setObjectName(QStringLiteral("upcoming-") + entry.uuid);
    m_pin->setObjectName(QStringLiteral("upcomingPin-") + entry.uuid);
    m_when->setText(entry.when);
    m_title->setText(entry.title);
    // fromRgba keeps the alpha, so the default tone of 0 gives a fully transparent colour.
    m_dot->setColor(QColor::fromRgba(entry.tone));
    m_owner->setText(entry.owner);
    m_pin->setPinned(entry.pinned);
    setAccessibleName(entry.title + QStringLiteral(", ") + entry.when);
}

void UpcomingItem::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool keyboardFocus = showsKeyboardFocus(this);
    // Hover and press share one fill, so a held press keeps it even when m_hovered is false.
    const QColor fill = m_hovered || m_pressed ? tokens.accent : QColor(Qt::transparent);
    paintRoundedBox(painter, QRectF(rect()), kRadius, fill,
                    keyboardFocus ? tokens.ring : QColor(Qt::transparent));
}

void UpcomingItem::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void UpcomingItem::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void UpcomingItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void UpcomingItem::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before m_pressed is cleared. A press that is dragged out and released beyond the
    // row's edge opens nothing.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    // Emitted last, so a handler finds the row already unpressed and no member is read after it
    // returns.
    if (click)
        emit tapped();
}

void UpcomingItem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit tapped();
        // Returning without the base call leaves the event accepted, so the key does not go on to
        // the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

void UpcomingItem::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void UpcomingItem::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

} // namespace rurevuru

#include "moc_upcoming_item.cpp"
