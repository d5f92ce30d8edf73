/*
 * Positions its child cells by hand instead of through a QLayout. One routine does the arithmetic
 * both for measuring and for moving, so the height reported to a parent layout and the geometry
 * set on a resize follow the same rules.
 */
#include "features/characters/sheet/view/ability_cells_grid.h"

#include <algorithm>

namespace rurevuru {

AbilityCellsGrid::AbilityCellsGrid(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AbilityCellsGrid::addCell(QWidget* cell)
{
    cell->setParent(this);
    cell->show();
    m_cells.append(cell);
    updateGeometry();
}

int AbilityCellsGrid::place(int width, bool apply) const
{
    const bool oneRow = width >= kBreakpoint;
    const int gap = oneRow ? 8 : 12;
    const int perLine = oneRow ? int(m_cells.size()) : 2;
    // Integer division drops the remainder: 600 wide with six cells gives (600 - 40) / 6 = 93.
    // With no cells perLine is 0, so std::max prevents a division by zero, and the loop below
    // never runs.
    const int cellWidth = oneRow ? (width - gap * (perLine - 1)) / std::max(perLine, 1) : (width - 12) / 2;
    int y = 0;
    int total = 0;
    for (qsizetype start = 0; start < m_cells.size(); start += perLine) {
        int lineHeight = 0;
        for (qsizetype i = start; i < std::min<qsizetype>(start + perLine, m_cells.size()); ++i) {
            QWidget* cell = m_cells.at(i);
            const int h =
                cell->hasHeightForWidth() ? cell->heightForWidth(cellWidth) : cell->sizeHint().height();
            lineHeight = std::max(lineHeight, h);
            if (apply)
                cell->setGeometry(int(i - start) * (cellWidth + gap), y, cellWidth, h);
        }
        y += lineHeight + gap;
        // Leaves out the gap after the last line; without cells the total stays 0.
        total = y - gap;
    }
    return total;
}

int AbilityCellsGrid::heightForWidth(int width) const
{
    return place(width, false);
}

QSize AbilityCellsGrid::sizeHint() const
{
    return {kBreakpoint, heightForWidth(kBreakpoint)};
}

void AbilityCellsGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}

} // namespace rurevuru

#include "moc_ability_cells_grid.cpp"
