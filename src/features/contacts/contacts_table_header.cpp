/*
 * Sizes and paints the table's head strip as plain text, without child widgets. sizeHint and
 * paintEvent both measure headFont(), so the height asked for fits the line drawn. The column
 * offsets come from ContactListDelegate, so a change to the columns there moves the heads as well.
 */
#include "features/contacts/contacts_table_header.h"

#include "features/contacts/contact_list_delegate.h"
#include "theme/theme_controller.h"

#include <QFontMetrics>
#include <QPainter>

namespace rurevuru {

namespace {

QFont headFont()
{
    return appFont(14, 500);
}

} // namespace

ContactsTableHeader::ContactsTableHeader(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ContactsTableHeader::sizeHint() const
{
    // One text line, the padding above and below it, and a pixel for the hairline: a 17 pixel line
    // gives 17 + 20 + 1 = 38.
    return {320, QFontMetrics(headFont()).height() + 2 * kPaddingY + 1};
}

void ContactsTableHeader::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    // The same content box as a row of the list below, so the texts stand over their columns.
    const QRect content = ContactListDelegate::contentRect(QRect(0, 0, width(), height()));
    const ContactListDelegate::Columns c = ContactListDelegate::columns(content.width());
    const QRect line(0, kPaddingY, width(), QFontMetrics(headFont()).height());
    painter.setFont(headFont());
    painter.setPen(tokens.mutedForeground);
    const struct
    {
        int x;
        const char* text;
    } heads[] = {{c.number, "#"}, {c.player, "Player"}, {c.connection, "Connection"}, {c.actions, "Actions"}};
    // The offsets count from the content box, not from the widget's edge. Each rectangle is a full
    // width() wide, so a head is not cut at the end of its column.
    for (const auto& head : heads)
        painter.drawText(QRect(content.left() + head.x, line.top(), width(), line.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(head.text));
    painter.fillRect(QRect(0, height() - 1, width(), 1), tokens.border);
}

} // namespace rurevuru

#include "moc_contacts_table_header.cpp"
