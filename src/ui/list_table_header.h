#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractItemModel;

#include <functional>

namespace rurevuru {

class ListRowView;
class TableRowDelegate;

// The header row of a table whose rows a ListRowDelegate paints: each column's title over
// where the delegate draws that column, in the header style of the design system's tables,
// with a hairline under it.
class ListTableHeader : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPaddingY = 10;
    // Where each column starts, from the left of a row's content, for a content width.
    using ColumnStarts = std::function<QList<int>(int contentWidth)>;

    // How wide each column's title may be before it is cut, for a content width.
    using ColumnWidths = std::function<QList<int>(int contentWidth)>;

    // Each title runs to where the next one starts.
    ListTableHeader(const QStringList& titles, ColumnStarts starts, QWidget* parent = nullptr);
    // The header of a painted table: each title stands and is cut as the column's cells are.
    explicit ListTableHeader(const TableRowDelegate* table, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_titles;
    ColumnStarts m_starts;
    ColumnWidths m_widths;
};

// A painted table made in `table`: its header over a list of one-line rows that is as tall as
// its rows, so the page scrolls as one. The rows are painted, so a list of thousands makes no
// widget per row.
ListRowView* makePaintedTable(QWidget* table, TableRowDelegate* delegate, QAbstractItemModel* model);

} // namespace rurevuru
