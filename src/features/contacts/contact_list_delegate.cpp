/*
 * Lays out, measures, paints and hit-tests contact rows from one set of static geometry helpers,
 * so that drawing, clicks and tooltips use the same rectangles. contentHeight() and paintContent()
 * both rely on columns() and connectionsHeight(), and have to stay in step or text would leave its
 * row. Parsed connections and measured heights are kept in m_read by contact uuid. paint() adds
 * the star, "Remove" and the hairline to what the base class draws, while editorEvent() matches a
 * click to a button and trigger() turns it into a signal carrying the uuid.
 */
#include "features/contacts/contact_list_delegate.h"

#include "features/contacts/favorite_star.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/wrapped_text.h"
#include "widgets/page_helpers.h"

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

constexpr int kNameStar = 14;
constexpr int kNameStarGap = 6;
constexpr int kRemovePadding = 12;

QString removeText()
{
    return QStringLiteral("Remove");
}

int lineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

QPainterPath roundedPath(const QRect& box)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(box), 8, 8);
    return path;
}

} // namespace

ContactListDelegate::ContactListDelegate(const LiveListModel<Contact>& model, QObject* parent)
    : ListRowDelegate(parent), m_model(model)
{}

int ContactListDelegate::actionsWidth()
{
    // Every row's layout and paint asks for the columns: "Remove" is shaped once per font,
    // not once per row (a first layout of hundreds of rows spent most of its time here).
    static QFont measured;
    // -1 means not measured yet. The pair is shared by all delegates and has no lock, so it
    // belongs to the GUI thread.
    static int width = -1;
    const QFont font = roleFont(TypeRole::Label);
    if (width < 0 || font != measured) {
        measured = font;
        // The padding counts once on each side of the text: a "Remove" 50 pixels wide gives 32 + 4
        // + 50 + 24 = 110.
        width = kStarBox + kActionGap + QFontMetrics(font).horizontalAdvance(removeText()) +
                2 * kRemovePadding;
    }
    return width;
}

ContactListDelegate::Columns ContactListDelegate::columns(int contentWidth)
{
    Columns c;
    // The actions keep their full width and sit at the right end; content narrower than them
    // clamps their start to 0.
    c.actions = std::max(0, contentWidth - actionsWidth());
    c.player = kNumberWidth + kColumnGap;
    // The player and connection columns share what is left, 1.4 to 2.4.
    const int shared = std::max(0, c.actions - c.player - 2 * kColumnGap);
    // With a content width of 800 and actions of 110, the actions start at 690 and the player
    // column at 56, which leaves 690 - 56 - 32 = 602 to share. The player column gets int(221.79)
    // = 221, the connection column starts at 293 and is 381 wide.
    c.playerWidth = int(shared * 1.4 / 3.8);
    c.connection = c.player + c.playerWidth + kColumnGap;
    // Computed from what remains, not from the 2.4 share, so the fraction dropped by int() goes to
    // this column and no gap opens before the actions.
    c.connectionWidth = std::max(0, c.actions - kColumnGap - c.connection);
    return c;
}

QRect ContactListDelegate::contentRect(const QRect& rowRect)
{
    return rowRect.adjusted(kInsetX + kPaddingX, kInsetY + kPaddingY, -(kInsetX + kPaddingX),
                            -(kInsetY + kPaddingY));
}

QRect ContactListDelegate::starRect(const QRect& rowRect)
{
    const QRect content = contentRect(rowRect);
    const Columns c = columns(content.width());
    // QRect::center() rounds down for an even height, hence the + 1: a content 32 high from y = 10
    // has its centre at 25, and 25 - 16 + 1 puts the box back at 10.
    return {content.left() + c.actions, content.center().y() - kStarBox / 2 + 1, kStarBox, kStarBox};
}

QRect ContactListDelegate::removeRect(const QRect& rowRect)
{
    const QRect star = starRect(rowRect);
    // QRect::right() is the last pixel inside the star box, so + 1 steps past it. The width is
    // what actionsWidth() has left after the box and the gap, that is the text with its padding.
    return {star.right() + 1 + kActionGap, star.top(), actionsWidth() - kStarBox - kActionGap, kStarBox};
}

// Finds or fills the cache entry of a contact. The reference points into m_read, so it should not
// be held across a call for another contact, which may insert and move the entries.
ContactListDelegate::Read& ContactListDelegate::readOf(const Contact& contact) const
{
    auto at = m_read.find(contact.uuid);
    // Comparing the whole document catches a contact that changed under the same uuid. The fresh
    // entry starts with heightWidth at -1, so its height is measured again too.
    if (at == m_read.end() || at->dataJson != contact.dataJson)
        at = m_read.insert(contact.uuid, Read{contact.dataJson, ContactConnections::read(contact.dataJson)});
    return *at;
}

const ContactConnections& ContactListDelegate::connectionsOf(const Contact& contact) const
{
    return readOf(contact).connections;
}

// Adds up the wrapped height of each line of names at the width left beside its label.
// paintContent() repeats the same sums to place the text.
int ContactListDelegate::connectionsHeight(const ContactConnections& connections, int width) const
{
    const QFont font = roleFont(TypeRole::Body);
    const QFontMetrics metrics(font);
    if (connections.lines.isEmpty()) {
        if (m_noneWidth != width) {
            // The longer of the two texts noneText() can return is measured, so the result has
            // room for the dash as well.
            m_noneHeight = wrappedTextHeight(font, QStringLiteral("Added by you"), width);
            m_noneWidth = width;
        }
        return m_noneHeight;
    }
    int height = 0;
    for (const ContactConnections::Line& line : connections.lines) {
        const int label = metrics.horizontalAdvance(line.label + QLatin1Char(' '));
        // Kept at 1 or more, so that a label wider than the column does not hand the wrapping a
        // zero or negative width.
        const int room = std::max(1, width - label);
        const QString names = line.names.join(QStringLiteral(", "));
        // The gap goes in front of each line after the first: names 20 and 40 pixels high give 20
        // + 2 + 40 = 62.
        height += (height > 0 ? kLineGap : 0) + wrappedTextHeight(font, names, room);
    }
    return height;
}

int ContactListDelegate::contentHeight(const QModelIndex& index, int width) const
{
    const Contact& contact = contactAt(index);
    // Kept per contact, not per row shown: a filter that hides most rows and then brings
    // them back measures none of them again.
    Read& read = readOf(contact);
    if (read.heightWidth != width) {
        const Columns c = columns(width);
        // The tallest part sets the height: the star box, the one-line user name or the
        // connections block. A contact with few links therefore still gets at least kStarBox.
        read.height = std::max({kStarBox, lineHeight(roleFont(TypeRole::Label)),
                                connectionsHeight(read.connections, c.connectionWidth)});
        read.heightWidth = width;
    }
    return read.height;
}

void ContactListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // Set before the base class paints, because paintContent() needs the tone for the name's star
    // and receives no widget to look it up from.
    m_favoriteTone = favoriteTone(option.widget);
    ListRowDelegate::paint(painter, option, index);
    const AppTokens& tokens = tokensFor(option.widget);
    const Contact& contact = contactAt(index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The actions, drawn as the theme's icon and text buttons: filled with accent while the
    // pointer is over them.
    QPoint pointer(-1, -1);
    // The pointer is mapped to the viewport, the coordinates option.rect is in. Without a view it
    // stays at (-1, -1).
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        pointer = view->viewport()->mapFromGlobal(QCursor::pos());
    const QRect star = starRect(option.rect);
    if (star.contains(pointer))
        painter->fillPath(roundedPath(star), tokens.accent);
    FavoriteStar::paint(*painter, QRectF(star), kActionStar, contact.isFavorite,
                        contact.isFavorite ? m_favoriteTone : tokens.mutedForeground);
    // The same condition as in rowButtons(), so "Remove" is drawn just where it can be clicked.
    if (contact.isSaved) {
        const QRect remove = removeRect(option.rect);
        if (remove.contains(pointer))
            painter->fillPath(roundedPath(remove), tokens.accent);
        painter->setFont(roleFont(TypeRole::Label));
        painter->setPen(remove.contains(pointer) ? tokens.accentForeground : tokens.foreground);
        painter->drawText(remove, Qt::AlignCenter, removeText());
    }
    // A hairline under every row but the last, as in the other tables.
    if (index.row() + 1 < m_model.rowCount())
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                          tokens.border);
    // Puts back the font, pen and render hint, so that none of them leaks into whatever is painted
    // next.
    painter->restore();
}

bool ContactListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The base class sees the event first, and its answer is returned when the event is no row
    // click or the click hits no button.
    const bool handled = ListRowDelegate::editorEvent(event, model, option, index);
    const std::optional<QPoint> at = rowClickAt(event, option, index);
    if (!at)
        return handled;
    for (const RowButton& button : rowButtons(index, option.rect)) {
        // The action is tested before it is dereferenced; a button without one is passed over.
        if (button.action && button.rect.contains(*at)) {
            trigger(index, *button.action, button.rect);
            return true;
        }
    }
    return handled;
}

bool ContactListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && index.isValid() && starRect(option.rect).contains(event->pos())) {
        // The star's rectangle goes along so that Qt hides the tip once the pointer leaves it.
        QToolTip::showText(event->globalPos(), starTip(contactAt(index)), view->viewport(),
                           starRect(option.rect));
        return true;
    }
    // A user name cut to its column shows whole.
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const Contact& contact = contactAt(index);
        const QRect content = contentRect(option.rect);
        const Columns c = columns(content.width());
        const QRect player(content.left() + c.player, content.top(), c.playerWidth, content.height());
        // The room paintContent() gives the name: a favourite loses 14 + 6 = 20 pixels to its
        // star. Both places must agree, or the tip would show for names that are not cut.
        const int room = c.playerWidth - (contact.isFavorite ? kNameStar + kNameStarGap : 0);
        if (player.contains(event->pos()) &&
            QFontMetrics(roleFont(TypeRole::Label)).horizontalAdvance(contact.username) > room) {
            QToolTip::showText(event->globalPos(), contact.username, view->viewport(), player);
            return true;
        }
    }
    return ListRowDelegate::helpEvent(event, view, option, index);
}

QList<RowButton> ContactListDelegate::rowButtons(const QModelIndex& index, const QRect& rowRect) const
{
    const Contact& contact = contactAt(index);
    QList<RowButton> buttons{{RowAction::toggle, starRect(rowRect), starTip(contact)}};
    if (contact.isSaved)
        buttons.append({RowAction::remove, removeRect(rowRect), removeText()});
    return buttons;
}

void ContactListDelegate::trigger(const QModelIndex& index, RowAction action, const QRect&)
{
    // Copied before the signals go out, since a slot may lead to a change of the model the contact
    // is read from.
    const QString uuid = contactAt(index).uuid;
    if (action == RowAction::toggle)
        emit starClicked(uuid);
    else if (action == RowAction::remove)
        emit removeClicked(uuid);
}

QString ContactListDelegate::starTip(const Contact& contact)
{
    return contact.isFavorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites");
}

void ContactListDelegate::paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                                       const RowColors& colors) const
{
    const Contact& contact = contactAt(index);
    const Columns c = columns(rect.width());
    const QFont body = roleFont(TypeRole::Body);
    const QFont label = roleFont(TypeRole::Label);
    const int middle = rect.center().y();

    // "#": the position in the list shown.
    painter.setFont(body);
    painter.setPen(colors.muted);
    const QFontMetrics metrics(body);
    painter.drawText(QRect(rect.left(), middle - metrics.height() / 2, kNumberWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::number(index.row() + 1));

    // "Player": a star for a favourite, then the user name on one line.
    int x = rect.left() + c.player;
    int room = c.playerWidth;
    if (contact.isFavorite) {
        FavoriteStar::paint(painter, QRectF(x, middle - kNameStar / 2.0, kNameStar, kNameStar), kNameStar,
                            true, m_favoriteTone);
        // The start and the room move by the same 20 pixels, so the name still ends at the
        // column's right edge. In a very narrow column the room can turn negative, which the calls
        // below clamp to 0.
        x += kNameStar + kNameStarGap;
        room -= kNameStar + kNameStarGap;
    }
    painter.setFont(label);
    painter.setPen(colors.text);
    const QFontMetrics labelMetrics(label);
    painter.drawText(QRect(x, middle - labelMetrics.height() / 2, std::max(0, room), labelMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     labelMetrics.elidedText(contact.username, Qt::ElideRight, std::max(0, room)));

    // "Connection": one line per kind of link, centred as a block in the row.
    const ContactConnections& connections = connectionsOf(contact);
    // Measured with the width contentHeight() used, so the block fits the height reserved for the
    // row.
    const int block = connectionsHeight(connections, c.connectionWidth);
    // With the middle at 50, a block 62 high starts at 50 - 31 = 19.
    int y = middle - block / 2;
    const int left = rect.left() + c.connection;
    painter.setFont(body);
    if (connections.lines.isEmpty()) {
        painter.setPen(colors.muted);
        drawWrappedText(painter, body, QRect(left, y, c.connectionWidth, block),
                        ContactConnections::noneText(contact));
        return;
    }
    for (const ContactConnections::Line& line : connections.lines) {
        const QString head = line.label + QLatin1Char(' ');
        const int headWidth = metrics.horizontalAdvance(head);
        const QString names = line.names.join(QStringLiteral(", "));
        // Must match the room in connectionsHeight(), as a different width could wrap the names
        // into more lines than were measured.
        const int namesRoom = std::max(1, c.connectionWidth - headWidth);
        const int height = wrappedTextHeight(body, names, namesRoom);
        painter.setPen(colors.muted);
        painter.drawText(QRect(left, y, headWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop, head);
        painter.setPen(colors.text);
        drawWrappedText(painter, body, QRect(left + headWidth, y, namesRoom, height), names);
        // The gap added after the last line is not used, which agrees with connectionsHeight()
        // leaving it out.
        y += height + kLineGap;
    }
}

} // namespace rurevuru

#include "moc_contact_list_delegate.cpp"
