/*
 * Hands the fields to a SheetColumnsLayout in the order given, which is the order that decides
 * each field's column.
 */
#include "features/characters/sheet/edit/create_grid.h"

#include "features/characters/sheet/sheet_columns_layout.h"

namespace rurevuru {

CreateGrid::CreateGrid(const QList<QWidget*>& children, QWidget* parent)
    : QWidget(parent), m_layout(new SheetColumnsLayout(kBreakpoint, 1, 1, this))
{
    m_layout->setItemGap(kFieldGap);
    for (QWidget* child : children)
        m_layout->addWidget(child);
}

} // namespace rurevuru

#include "moc_create_grid.cpp"
