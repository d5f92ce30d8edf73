#include "ui/list_row_view.h"

#include "ui/list_row_delegate.h"
#include "widgets/page_scroll_bar.h"

namespace rurevuru {

ListRowView::ListRowView(QWidget* parent) : QListView(parent)
{
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows wrap to the view's width, so a new width lays them out again.
    setResizeMode(Adjust);
    setUniformItemSizes(false);
    setWordWrap(true);
    setSelectionMode(SingleSelection);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    usePageScrollBars(this);
    setRowDelegate(new ListRowDelegate(this));
}

void ListRowView::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    m_delegate->setModel(model);
}

void ListRowView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QList<int>& roles)
{
    // QListView lays out every row again for any change, in case a row's height changed.
    // Here a row changes height only through the delegate, which then asks for that layout
    // itself (sizeHintChanged), so a changed row costs its own repaint and nothing more.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void ListRowView::setRowDelegate(ListRowDelegate* delegate)
{
    ListRowDelegate* previous = m_delegate;
    m_delegate = delegate;
    delegate->setParent(this);
    delegate->setModel(model());
    setItemDelegate(delegate);
    if (previous != nullptr && previous != delegate)
        previous->deleteLater();
}

void ListRowView::setFitsAllRows()
{
    m_fitsAllRows = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refitHeight();
}

void ListRowView::refitHeight()
{
    m_fittedWidth = -1;
    fitHeight();
}

void ListRowView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    fitHeight();
}

void ListRowView::fitHeight()
{
    if (!m_fitsAllRows)
        return;
    const int width = viewport()->width();
    if (width == m_fittedWidth)
        return;
    m_fittedWidth = width;
    int total = 0;
    if (model() != nullptr) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(0, 0, width, 0);
        for (int row = 0; row < model()->rowCount(); ++row)
            total += m_delegate->sizeHint(option, model()->index(row, 0)).height();
    }
    setFixedHeight(total + 2 * frameWidth());
}

} // namespace rurevuru

#include "moc_list_row_view.cpp"
