/*
 * Arranges an entry's short fields in equal columns whose number follows the available width. The
 * widget hands its cells to a private layout, and that layout asks the widget's static columnsFor
 * and cellWidth for its measures. Measuring and placing share one routine, so the height reported
 * for a width is the height the cells then take up.
 */
#include "features/reference/catalog_stat_grid.h"

#include "features/reference/catalog_view_row.h"
#include "widgets/text_runs_label.h"

#include <QLayout>

namespace rurevuru {
namespace {

// Places the grid's cells by the width it is given; its height follows that width.
class StatGridLayout : public QLayout
{
public:
    explicit StatGridLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    // A QLayout subclass has to delete its own items. takeAt(0) returns null once the list is
    // empty, which ends the loop. The cell widgets are children of the grid and are not deleted
    // here.
    ~StatGridLayout() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override
    {
        m_items.append(item);
        invalidate();
    }
    int count() const override { return int(m_items.size()); }
    // value() gives null for an index out of range, which is how callers walking a QLayout find
    // its end.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    // The width labels ask for too, so that the boxes around measure one width, not two.
    QSize sizeHint() const override
    {
        return {TextRunsLabel::kPreferredWidth, heightForWidth(TextRunsLabel::kPreferredWidth)};
    }
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    // Returns the total height and moves the cells just when apply is set. At width 500 there are
    // 2 columns of (500 - 12) / 2 = 244; three cells 40, 60 and 30 high give 60 + 14 + 30 = 104.
    int place(const QRect& rect, bool apply) const
    {
        const int columns = CatalogStatGrid::columnsFor(rect.width());
        const int cell = CatalogStatGrid::cellWidth(rect.width(), columns);
        int top = 0;
        for (int start = 0; start < m_items.size(); start += columns) {
            int rowHeight = 0;
            const int end = qMin<int>(start + columns, int(m_items.size()));
            for (int i = start; i < end; ++i)
                rowHeight = qMax(rowHeight, m_items[i]->heightForWidth(cell));
            for (int i = start; apply && i < end; ++i) {
                const int x = rect.x() + (i - start) * (cell + CatalogStatGrid::kColumnGap);
                m_items[i]->setGeometry(QRect(x, rect.y() + top, cell, m_items[i]->heightForWidth(cell)));
            }
            // The gap goes between rows, so none is added after the last.
            top += rowHeight + (end < m_items.size() ? CatalogStatGrid::kRowGap : 0);
        }
        return top;
    }

    QList<QLayoutItem*> m_items;
};

} // namespace

CatalogStatGrid::CatalogStatGrid(const QList<CatalogViewRow*>& cells, QWidget* parent)
    : QWidget(parent), m_cells(cells)
{
    auto* grid = new StatGridLayout(this);
    for (CatalogViewRow* cell : cells)
        grid->addWidget(cell);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CatalogStatGrid::columnsFor(int width)
{
    return width >= 720 ? 4 : width >= 420 ? 2 : 1;
}

int CatalogStatGrid::cellWidth(int width, int columns)
{
    // The division rounds down: 730 in 4 columns gives 694 / 4 = 173, leaving 2 pixels unused at
    // the right.
    return qMax(0, (width - (columns - 1) * kColumnGap) / columns);
}

} // namespace rurevuru

#include "moc_catalog_stat_grid.cpp"
