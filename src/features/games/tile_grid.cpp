/*
 * Places child widgets in a grid whose height follows from its width. boardFor() works out the
 * board for a given width; the size hints take the height from it and placeCells() the position.
 * New cells and resizes both end in placeCells().
 */
#include "features/games/tile_grid.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace rurevuru {

// At least one column is kept, here and in setCells(), because the layout divides by the column
// count.
TileGrid::TileGrid(int columns, int gap, qreal aspect, int maxWidth, QWidget* parent)
    : QWidget(parent), m_columns(std::max(1, columns)), m_gap(gap), m_aspect(aspect), m_maxWidth(maxWidth)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TileGrid::setCells(const QList<QWidget*>& cells, int columns)
{
    // The held cells are deleted at once, so the new list must not contain any of them.
    qDeleteAll(m_cells);
    m_cells = cells;
    m_columns = std::max(1, columns);
    for (QWidget* cell : m_cells) {
        cell->setParent(this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        cell->show();
    }
    // The row count may have changed, so the parent layout is told to ask for the height again.
    // The cells are placed directly as well, since no resize event comes if the size stays the
    // same.
    updateGeometry();
    placeCells();
}

QRectF TileGrid::boardFor(int width) const
{
    // Width 400, largest width 360, 4 columns, gap 8, aspect 1 and 10 cells: side 360, rows (10 +
    // 3) / 4 = 3, cell width (360 - 24) / 4 = 84, height 3 * 84 + 2 * 8 = 268, left edge 20. With
    // no cells one row is still counted.
    const qreal side = std::min(width, m_maxWidth);
    const int rows = std::max<int>(1, int((m_cells.size() + m_columns - 1) / m_columns));
    const qreal cellWidth = std::max<qreal>(0, (side - (m_columns - 1) * m_gap) / m_columns);
    const qreal height = rows * cellWidth / m_aspect + (rows - 1) * m_gap;
    return QRectF((width - side) / 2, 0, side, height);
}

int TileGrid::heightForWidth(int width) const
{
    // Rounded up so that a fractional height does not cut off the last row.
    return int(std::ceil(boardFor(width).height()));
}

QSize TileGrid::sizeHint() const
{
    // Without a largest width there is no natural width, so 480 stands in.
    const int width = m_maxWidth == QWIDGETSIZE_MAX ? 480 : m_maxWidth;
    return {width, heightForWidth(width)};
}

QSize TileGrid::minimumSizeHint() const
{
    // The 24 per column include the gaps: 4 columns ask for 96 in all.
    return {m_columns * 24, heightForWidth(m_columns * 24)};
}

void TileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

void TileGrid::placeCells()
{
    const QRectF board = boardFor(width());
    const qreal cellWidth = (board.width() - (m_columns - 1) * m_gap) / m_columns;
    const qreal cellHeight = cellWidth / m_aspect;
    for (int i = 0; i < m_cells.size(); ++i) {
        const qreal x = board.left() + (i % m_columns) * (cellWidth + m_gap);
        const qreal y = (i / m_columns) * (cellHeight + m_gap);
        // Both edges are rounded and the size is their difference, so rounding errors do not add
        // up. Three columns without gaps on a width of 100 get edges 0, 33, 67 and 100, thus
        // widths 33, 34 and 33.
        const int left = qRound(x);
        const int top = qRound(y);
        m_cells[i]->setGeometry(left, top, qRound(x + cellWidth) - left, qRound(y + cellHeight) - top);
    }
}

} // namespace rurevuru
