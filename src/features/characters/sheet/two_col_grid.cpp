/*
 * Passes items to a SheetColumnsLayout in the order they arrive, through addItem in every case,
 * since that order decides each item's column.
 */
#include "features/characters/sheet/two_col_grid.h"

#include "features/characters/sheet/sheet_columns_layout.h"

namespace rurevuru {

TwoColGrid::TwoColGrid(const QList<QWidget*>& children, QWidget* parent)
    : QWidget(parent), m_layout(new SheetColumnsLayout(kBreakpoint, 1, 1, this))
{
    for (QWidget* child : children)
        addItem(child);
}

void TwoColGrid::addItem(QWidget* child)
{
    m_layout->addWidget(child);
}

} // namespace rurevuru

#include "moc_two_col_grid.cpp"
