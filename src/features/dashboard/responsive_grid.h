#pragma once

#include <QLayout>
#include <QList>

namespace rurevuru {

// Cells in rows of a given number of columns, all of one width, 16 apart. Every cell of a
// row is as tall as the row's tallest, and a short last row keeps the column widths, so
// the grid reads as a table whatever the number of children. The owner sets the column
// count from the width it cares about (the page's, not the layout's own).
class ResponsiveGrid : public QLayout
{
public:
    explicit ResponsiveGrid(QWidget* parent = nullptr, int spacing = 16);
    ~ResponsiveGrid() override;

    int columns() const { return m_columns; }
    void setColumns(int columns);

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    int doLayout(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_columns = 1;
    int m_spacing;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};

} // namespace rurevuru
