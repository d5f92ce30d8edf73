/*
 * Shows one notification as a clickable row with an icon, a title, an optional body, a date and a
 * delete button. The constructor creates the parts empty and setNotification() fills them, setting
 * both the read and the unread look, so a row can be given another notification later. Hover and
 * separator are flags that paintEvent() reads and draws behind the child widgets. The row carries
 * out no action itself: it emits tapped() or deleteRequested() for its user to handle.
 */
#include "features/notifications/notification_entry.h"

#include "features/notifications/notifications_screen.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_icon_button.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

NotificationEntry::NotificationEntry(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::xl, space::md, space::xl, space::md);
    row->setSpacing(space::xl);
    m_icon = new IconView({}, 18);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    m_title = new TextLabel(QString(), TextRole::BodyMedium);
    applyRole(m_title, TypeRole::Body);
    m_title->setToolTipWhenCut(true);
    m_body = new TextLabel(QString(), TextRole::BodyMedium);
    applyRole(m_body, TypeRole::Body);
    m_body->setColorToken(&AppTokens::mutedForeground);
    m_body->setToolTipWhenCut(true);
    m_date = new TextLabel(QString(), TextRole::BodyMedium);
    applyRole(m_date, TypeRole::Caption);
    m_date->setColorToken(&AppTokens::mutedForeground);
    texts->addWidget(m_title);
    // The body brings the gap above it, so that a notification without one loses both.
    m_bodyBox = new QWidget;
    auto* bodyColumn = new QVBoxLayout(m_bodyBox);
    bodyColumn->setContentsMargins(0, space::xs, 0, 0);
    bodyColumn->addWidget(m_body);
    texts->addWidget(m_bodyBox);
    texts->addSpacing(space::xs);
    texts->addWidget(m_date);
    // The stretch gives the texts the spare width, which keeps the delete button at the right
    // edge.
    row->addLayout(texts, 1);

    m_delete = new AppIconButton(IconId("trash-2"), QStringLiteral("Delete"), 32);
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
    connect(m_delete, &AppIconButton::clicked, this, &NotificationEntry::deleteRequested);
}

// An empty title falls back to the notification's type, so the row still has a heading.
QString NotificationEntry::titleOf(const AppNotification& notification)
{
    return notification.title.isEmpty() ? notification.type : notification.title;
}

// Title and date make two lines, and a body with more than white space makes three.
// setNotification() decides by this same count, so it matches what the row shows.
int NotificationEntry::lineCount(const AppNotification& notification)
{
    return notification.body.trimmed().isEmpty() ? 2 : 3;
}

void NotificationEntry::setNotification(const AppNotification& notification)
{
    m_icon->setIcon(IconId(notification.isRead ? "bell" : "bell-dot"));
    m_icon->setColorToken(notification.isRead ? &AppTokens::mutedForeground : &AppTokens::primary);
    // Starting from the label's current font changes the weight alone and keeps what applyRole()
    // set.
    QFont font = m_title->textFont();
    font.setWeight(QFont::Weight(notification.isRead ? 500 : 700));
    m_title->setTextFont(font);
    m_title->setText(titleOf(notification));
    const bool hasBody = lineCount(notification) == 3;
    // Trimming only decides whether there is a body; the text itself is shown as it came.
    m_body->setText(hasBody ? notification.body : QString());
    m_bodyBox->setVisible(hasBody);
    m_date->setText(NotificationsScreen::fmt(notification.createdAt.toLocal().toDateTime()));
}

void NotificationEntry::setSeparated(bool separated)
{
    if (separated == m_separated)
        return;
    m_separated = separated;
    update();
}

void NotificationEntry::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    // The flag has no effect until paintEvent() runs again, so a repaint is asked for here.
    update();
    QWidget::enterEvent(event);
}

void NotificationEntry::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void NotificationEntry::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the row is no tap, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
    QWidget::mouseReleaseEvent(event);
}

void NotificationEntry::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    if (m_hovered)
        painter.fillRect(rect(), tokens.accent);
    // Comes after the hover fill, which would otherwise paint over the line.
    if (m_separated) {
        // The border token may carry its own transparency (the dark set's does): the
        // separator is lighter than that, not a fixed 60 %.
        QColor line = tokens.border;
        // Scaling keeps the token's own transparency: an alpha of 1.0 becomes 0.6, and 0.5 becomes
        // 0.3.
        line.setAlphaF(line.alphaF() * 0.6f);
        painter.fillRect(QRect(0, 0, width(), 1), line);
    }
}

} // namespace rurevuru

#include "moc_notification_entry.cpp"
