#pragma once

#include <QListView>

namespace rurevuru {

class ListRowDelegate;

// The view of a long list: one column of rows drawn by a ListRowDelegate (rows of varying
// height, text wrapping to the view's width), scrolled by the pixel with the page scroll
// bars, with hover and single selection. It draws rows and makes no widget per row, so a
// list of thousands costs no more to show than the rows on screen.
class ListRowView : public QListView
{
    Q_OBJECT

public:
    explicit ListRowView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    ListRowDelegate* rowDelegate() const { return m_delegate; }
    // Replaces the delegate (a derived one for richer rows); the view takes it over.
    void setRowDelegate(ListRowDelegate* delegate);

    // For a short list inside a page that scrolls: the list shows every row, its height
    // following its rows at its width, and never scrolls itself.
    void setFitsAllRows();
    // Measures the rows again; a fitted list calls it after its rows changed.
    void refitHeight();

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    ListRowDelegate* m_delegate = nullptr;
    bool m_fitsAllRows = false;
    // The width the height was last measured at, -1 when the rows changed since.
    int m_fittedWidth = -1;
};

} // namespace rurevuru
