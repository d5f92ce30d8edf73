#pragma once

#include "data/store/models.h"
#include "ui/list_row_delegate.h"
#include "ui/live_list_model.h"

namespace rurevuru {

// Draws one shared item as a row of the shared-items table: the name (a link where the item
// opens), its type, the details line, the date of the last change and the row's actions
// ("Open" where the item opens, "Unshare" for a sheet the user shared, "Leave" for a joined
// campaign). Rows are painted, so a long list costs no widget per item.
class SharedListDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr int kColumnGap = 16;
    static constexpr int kButtonHeight = 32;
    static constexpr int kButtonGap = 2;

    enum class Action { open, unshare, leave };

    // Where each column starts inside a row's content.
    struct Columns
    {
        int name = 0;
        int nameWidth = 0;
        int type = 0;
        int typeWidth = 0;
        int details = 0;
        int detailsWidth = 0;
        int updated = 0;
        int updatedWidth = 0;
        int actions = 0;
    };
    static Columns columns(int contentWidth);
    // The row's button for an action, or an empty rectangle where the item has none.
    static QRect actionRect(const QRect& rowRect, const SharedItem& item, Action action);
    // The item's name, where a click opens it.
    static QRect nameRect(const QRect& rowRect);

    explicit SharedListDelegate(const LiveListModel<SharedItem>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // Open, and Unshare or Leave, which take the item off the list.
    QList<RowButton> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    void trigger(const QModelIndex& index, RowAction action, const QRect& at) override;

signals:
    void actionClicked(const SharedItem& item, SharedListDelegate::Action action);

protected:
    int contentHeight(const QModelIndex& index, int width) const override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;

private:
    const LiveListModel<SharedItem>& m_model;
    mutable QColor m_primary;
};

} // namespace rurevuru
