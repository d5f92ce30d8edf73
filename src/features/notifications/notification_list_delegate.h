#pragma once

#include "data/store/models.h"
#include "ui/list_row_delegate.h"
#include "ui/live_list_model.h"

namespace rurevuru {

// Draws one notification of the inbox: its alert icon, the title (bold while unread), the
// body when it has one, the date, and a delete button at the end. Rows are painted, so an
// inbox of thousands costs no widget per notification; a click on the button deletes, a
// click anywhere else on the row taps the notification.
class NotificationListDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr int kIcon = 18;
    static constexpr int kIconGap = 16;
    static constexpr int kDeleteBox = 32;
    static constexpr int kTextGap = 4;

    // The title shown: the title, else the type.
    static QString titleOf(const AppNotification& notification);
    // The number of text lines the entry takes: three with a body, else two.
    static int lineCount(const AppNotification& notification);
    // The delete button of a row drawn in `rowRect`.
    static QRect deleteRect(const QRect& rowRect);

    explicit NotificationListDelegate(const LiveListModel<AppNotification>& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    QList<RowButton> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    bool offers(const QModelIndex& index, const QRect& rowRect, RowAction action) const override;
    void trigger(const QModelIndex& index, RowAction action, const QRect& at) override;

signals:
    void tapped(std::int64_t id);
    void deleteClicked(std::int64_t id);

protected:
    int contentHeight(const QModelIndex& index, int width) const override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;

private:
    const LiveListModel<AppNotification>& m_model;
    // The tokens of the theme the row is painted in.
    mutable QColor m_primary;
};

} // namespace rurevuru
