/*
 * Holds two vertical stacks of widgets in a SheetColumnsLayout, which works with the breakpoint
 * kBreakpoint. Callers fill the stacks with addLeft and addRight in top-to-bottom order.
 */
#include "features/characters/creator/two_col.h"

#include "features/characters/sheet/sheet_columns_layout.h"

#include <QVBoxLayout>

namespace rurevuru::creator {

namespace {

QVBoxLayout* columnIn(SheetColumnsLayout* layout)
{
    auto* column = new QWidget();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Marks the column's height as depending on its width, as with wrapping content; the outer
    // widget sets the same flag for its own parent layout.
    policy.setHeightForWidth(true);
    column->setSizePolicy(policy);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(TwoCol::kGap);
    layout->addWidget(column);
    return stack;
}

} // namespace

TwoCol::TwoCol(QWidget* parent) : QWidget(parent), m_layout(new SheetColumnsLayout(kBreakpoint, 1, 1, this))
{
    m_layout->setItemGap(kGap);
    // The order matters: the column added first is the left one.
    m_left = columnIn(m_layout);
    m_right = columnIn(m_layout);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TwoCol::addLeft(QWidget* widget)
{
    m_left->addWidget(widget);
}

void TwoCol::addRight(QWidget* widget)
{
    m_right->addWidget(widget);
}

bool TwoCol::isSideBySide() const
{
    // Answers for the current width, so the result can change after a resize.
    return m_layout->isSideBySide(width());
}

} // namespace rurevuru::creator
