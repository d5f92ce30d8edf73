#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru {

class CatalogViewRow;

// The short fields of an entry as a grid that takes its column count from its own width:
// 4 from 720, 2 from 420, else 1; cells 12 apart across and 14 down, rows as tall as their
// tallest cell.
class CatalogStatGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumnGap = 12;
    static constexpr int kRowGap = 14;

    // The grid takes ownership of the cells.
    explicit CatalogStatGrid(const QList<CatalogViewRow*>& cells, QWidget* parent = nullptr);

    static int columnsFor(int width);
    static int cellWidth(int width, int columns);

    const QList<CatalogViewRow*>& cells() const { return m_cells; }
    int columns() const { return columnsFor(width()); }

private:
    QList<CatalogViewRow*> m_cells;
};

} // namespace rurevuru
