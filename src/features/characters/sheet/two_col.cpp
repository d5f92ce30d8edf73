/*
 * Adds left before right to one SheetColumnsLayout; the order of the two calls decides which card
 * comes first.
 */
#include "features/characters/sheet/two_col.h"

#include "features/characters/sheet/sheet_columns_layout.h"

namespace rurevuru {

TwoCol::TwoCol(QWidget* left, QWidget* right, QWidget* parent)
    : QWidget(parent), m_layout(new SheetColumnsLayout(kBreakpoint, 1, 1, this))
{
    m_layout->addWidget(left);
    m_layout->addWidget(right);
}

} // namespace rurevuru

#include "moc_two_col.cpp"
