/*
 * Hands the column rule and the gaps to a SheetGridLayout; cells from the constructor and later
 * ones alike go through addCell.
 */
#include "features/characters/sheet/sheet_stat_grid.h"

#include "features/characters/sheet/sheet_grid_layout.h"

namespace rurevuru {

SheetStatGrid::SheetStatGrid(const QList<QWidget*>& children, QWidget* parent)
    : QWidget(parent), m_layout(new SheetGridLayout(statGridColumns, kGap, kGap, this))
{
    for (QWidget* child : children)
        addCell(child);
}

void SheetStatGrid::addCell(QWidget* cell)
{
    m_layout->addWidget(cell);
}

} // namespace rurevuru

#include "moc_sheet_stat_grid.cpp"
