#pragma once

#include "data/store/models.h"
#include "features/contacts/contact_connections.h"
#include "ui/list_row_delegate.h"
#include "ui/live_list_model.h"

#include <QHash>

namespace rurevuru {

// Draws one contact of the contacts table as a row of four columns: its position, the user
// name (with a star for a favourite), the connections and the row's actions (the favourite
// star and, for a contact the user saved, "Remove"). Rows are painted, so a list of
// thousands costs no widget per row; the actions answer clicks and show their tooltips.
class ContactListDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr int kNumberWidth = 40;
    static constexpr int kColumnGap = 16;
    static constexpr int kStarBox = 32;
    static constexpr int kActionGap = 4;
    static constexpr int kLineGap = 2;
    static constexpr int kActionStar = 16;

    // Where each column starts inside a row's content, and how wide it is.
    struct Columns
    {
        int number = 0;
        int player = 0;
        int playerWidth = 0;
        int connection = 0;
        int connectionWidth = 0;
        int actions = 0;
    };
    static Columns columns(int contentWidth);
    // The content of a row drawn in `rowRect` (the padding left out), and its two buttons.
    static QRect contentRect(const QRect& rowRect);
    static QRect starRect(const QRect& rowRect);
    static QRect removeRect(const QRect& rowRect);
    static int actionsWidth();
    // The star's tooltip: what pressing it does.
    static QString starTip(const Contact& contact);

    ContactListDelegate(const LiveListModel<Contact>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    QList<RowButton> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    void trigger(const QModelIndex& index, RowAction action, const QRect& at) override;

signals:
    void starClicked(const QString& uuid);
    void removeClicked(const QString& uuid);

protected:
    int contentHeight(const QModelIndex& index, int width) const override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;

private:
    const Contact& contactAt(const QModelIndex& index) const { return m_model.item(index.row()); }
    // The connections of a contact, read once per document.
    const ContactConnections& connectionsOf(const Contact& contact) const;
    int connectionsHeight(const ContactConnections& connections, int width) const;

    const LiveListModel<Contact>& m_model;
    // The favourite tone of the theme the row is painted in.
    mutable QColor m_favoriteTone;
    // What was read from a contact's document, and its content height at one width.
    struct Read
    {
        QString dataJson;
        ContactConnections connections;
        int heightWidth = -1;
        int height = 0;
    };
    Read& readOf(const Contact& contact) const;
    mutable QHash<QString, Read> m_read;
    // The height of a contact without connections at a width: the same for every such row,
    // and a long list measures it for each of them as it is first laid out.
    mutable int m_noneHeight = 0;
    mutable int m_noneWidth = -1;
};

} // namespace rurevuru
