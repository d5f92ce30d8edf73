/*
 * Paints the inbox rows straight from the list model and turns clicks on them into signals that
 * carry a notification's id. Measuring and painting share the same fonts and gaps, so a row's
 * height fits the text drawn in it. Painting, clicks, tooltips and the button list take the
 * button's place from one function, deleteRect. Clicks end in trigger, which changes no data
 * itself: the owner of the delegate answers tapped and deleteClicked.
 */
#include "features/notifications/notification_list_delegate.h"

#include "features/notifications/notifications_screen.h"
#include "theme/icons.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace rurevuru {

namespace {

QFont titleFont(bool read)
{
    // The weight is part of the row's measure as well as its look: contentHeight, paintContent and
    // helpEvent all ask for this font with the same read flag, so height, drawing and the cut test
    // agree.
    QFont font = roleFont(TypeRole::Body);
    font.setWeight(QFont::Weight(read ? 500 : 700));
    return font;
}

int lineOf(const QFont& font)
{
    return QFontMetrics(font).height();
}

} // namespace

// The model is held by reference and read by row number, so it must outlive the delegate, and the
// view has to show this very model, with no sorting or filtering proxy between.
NotificationListDelegate::NotificationListDelegate(const LiveListModel<AppNotification>& model,
                                                   QObject* parent)
    : ListRowDelegate(parent), m_model(model)
{}

QString NotificationListDelegate::titleOf(const AppNotification& notification)
{
    return notification.title.isEmpty() ? notification.type : notification.title;
}

int NotificationListDelegate::lineCount(const AppNotification& notification)
{
    // A body of nothing but white space counts as none, so it leaves no blank line in the row.
    return notification.body.trimmed().isEmpty() ? 2 : 3;
}

// QRect::right() is the last pixel inside, hence the + 1 in both directions. In a row with top 0
// and height 64 the centre is 31, so the box starts at 31 - 16 + 1 = 16 and leaves 16 pixels above
// and below.
QRect NotificationListDelegate::deleteRect(const QRect& rowRect)
{
    const int right = rowRect.right() - kInsetX - kPaddingX;
    return {right - kDeleteBox + 1, rowRect.center().y() - kDeleteBox / 2 + 1, kDeleteBox, kDeleteBox};
}

int NotificationListDelegate::contentHeight(const QModelIndex& index, int) const
{
    const AppNotification& notification = m_model.item(index.row());
    // Title and date are in each row, the body adds a third line with its own gap. The sum must
    // follow the lines paintContent draws, or the text leaves the middle of the row.
    int height = lineOf(titleFont(notification.isRead)) + kTextGap + lineOf(roleFont(TypeRole::Caption));
    if (lineCount(notification) == 3)
        height += kTextGap + lineOf(roleFont(TypeRole::Body));
    // Small fonts must not make the row's content lower than the delete button.
    return std::max(height, kDeleteBox);
}

void NotificationListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const AppTokens& tokens = tokensFor(option.widget);
    // Kept for paintContent, which gets neither the widget nor the tokens and draws the unread
    // bell in this colour. It has to be set before the base class paints; the member is mutable
    // because paint is const.
    m_primary = tokens.primary;
    // A faint line between entries: the border token at 60 % of its own opacity.
    if (index.row() > 0) {
        QColor line = tokens.border;
        line.setAlphaF(line.alphaF() * 0.6f);
        painter->fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), 1), line);
    }
    ListRowDelegate::paint(painter, option, index);
    // Hover is worked out from the live cursor position at paint time, with no hover state kept
    // per row. The position is mapped to the viewport because option.rect is in viewport
    // coordinates. Without a view the point stays at (-1, -1).
    QPoint pointer(-1, -1);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        pointer = view->viewport()->mapFromGlobal(QCursor::pos());
    // The button is drawn after the base class has painted, so it lies on top of the row. The save
    // and restore keep the antialiasing hint from reaching the next row.
    const QRect remove = deleteRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (remove.contains(pointer)) {
        QPainterPath path;
        path.addRoundedRect(QRectF(remove), 8, 8);
        painter->fillPath(path, lerpColor(tokens.accent, tokens.foreground, 0.08));
    }
    Icons::paint(*painter, QRectF(remove), IconId("trash-2"), tokens.foreground, Icons::kDefaultSize);
    painter->restore();
}

void NotificationListDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                            const RowColors& colors) const
{
    const AppNotification& notification = m_model.item(index.row());
    const bool read = notification.isRead;
    Icons::paint(painter, QRectF(rect.left(), rect.center().y() - kIcon / 2.0, kIcon, kIcon),
                 IconId(read ? "bell" : "bell-dot"), read ? colors.muted : m_primary, kIcon);

    const int left = rect.left() + kIcon + kIconGap;
    // The text stops one icon gap before the button's width. With a rect from 0 to 399, left is 34
    // and room is 399 - 32 - 16 - 34 = 317. A very narrow row gives 0, not a negative width.
    const int room = std::max(0, rect.right() - kDeleteBox - kIconGap - left);
    int y = rect.center().y() - (contentHeight(index, rect.width()) - 0) / 2;
    // Draws one elided line and moves y down past it, so the calls below must run in reading
    // order.
    const auto line = [&](const QFont& font, const QColor& color, const QString& text) {
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRect(left, y, room, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, room));
        y += metrics.height() + kTextGap;
    };
    line(titleFont(read), colors.text, titleOf(notification));
    // simplified() folds line breaks and runs of spaces into single spaces, so a body of several
    // paragraphs stays on one line.
    if (lineCount(notification) == 3)
        line(roleFont(TypeRole::Body), colors.muted, notification.body.simplified());
    line(roleFont(TypeRole::Caption), colors.muted,
         NotificationsScreen::fmt(notification.createdAt.toLocal().toDateTime()));
}

bool NotificationListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool handled = ListRowDelegate::editorEvent(event, model, option, index);
    // No value means the event is not a click for this row to act on, and the base class's answer
    // stands.
    const std::optional<QPoint> at = rowClickAt(event, option, index);
    if (!at)
        return handled;
    if (!option.rect.contains(*at))
        return handled;
    trigger(index, deleteRect(option.rect).contains(*at) ? RowAction::remove : RowAction::open, option.rect);
    return true;
}

QList<RowButton> NotificationListDelegate::rowButtons(const QModelIndex&, const QRect& rowRect) const
{
    return {{RowAction::remove, deleteRect(rowRect), QStringLiteral("Delete")}};
}

bool NotificationListDelegate::offers(const QModelIndex& index, const QRect& rowRect, RowAction action) const
{
    // A tap anywhere else on the row reads it; so do Enter and Space.
    return action == RowAction::open || action == RowAction::toggle ||
           ListRowDelegate::offers(index, rowRect, action);
}

void NotificationListDelegate::trigger(const QModelIndex& index, RowAction action, const QRect&)
{
    // The id is read before the signal goes out, since a slot may change the model and leave the
    // index stale.
    const std::int64_t id = m_model.item(index.row()).id;
    if (action == RowAction::remove)
        emit deleteClicked(id);
    else if (action == RowAction::open || action == RowAction::toggle)
        emit tapped(id);
}

bool NotificationListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                         const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The button is tested first, so its own tooltip wins over that of the cut text. The rect
    // passed to showText hides the tip once the pointer leaves that area.
    if (event->type() == QEvent::ToolTip && index.isValid() &&
        deleteRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Delete"), view->viewport(),
                           deleteRect(option.rect));
        return true;
    }
    // A title or body cut to the row shows whole.
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const AppNotification& notification = m_model.item(index.row());
        const QRect content = option.rect.adjusted(kInsetX + kPaddingX, 0, -(kInsetX + kPaddingX), 0);
        const int room = content.width() - kIcon - 2 * kIconGap - kDeleteBox;
        const bool body = lineCount(notification) == 3;
        // The widths are measured with the fonts and the simplified body that paintContent draws.
        // One cut line is enough to show title and body together, and the tip keeps the body's own
        // line breaks.
        const bool cut =
            QFontMetrics(titleFont(notification.isRead)).horizontalAdvance(titleOf(notification)) > room ||
            (body &&
             QFontMetrics(roleFont(TypeRole::Body)).horizontalAdvance(notification.body.simplified()) > room);
        if (cut) {
            QToolTip::showText(event->globalPos(),
                               titleOf(notification) +
                                   (body ? QLatin1Char('\n') + notification.body.trimmed() : QString()),
                               view->viewport(), option.rect);
            return true;
        }
    }
    return ListRowDelegate::helpEvent(event, view, option, index);
}

} // namespace rurevuru

#include "moc_notification_list_delegate.cpp"
