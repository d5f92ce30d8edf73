/*
 * Places its items in equal rows, filled left to right in the order they were added. One function,
 * place, does the arithmetic for both measuring and arranging, so the height promised for a width
 * is the height used. The layout owns its items until takeAt hands one over.
 */
#include "features/npcs/ability_grid_layout.h"

#include <QWidget>

#include <algorithm>

namespace rurevuru {

AbilityGridLayout::AbilityGridLayout(QWidget* parent, int spacing, int rowSpacing)
    : QLayout(parent), m_spacing(spacing), m_rowSpacing(rowSpacing)
{
    // place and the size hints do not count margins, so they must stay zero.
    setContentsMargins(0, 0, 0, 0);
}

AbilityGridLayout::~AbilityGridLayout()
{
    qDeleteAll(m_items);
}

void AbilityGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* AbilityGridLayout::itemAt(int index) const
{
    // value() gives null past the end, which is how Qt's walks over a layout know where to stop.
    return m_items.value(index);
}

QLayoutItem* AbilityGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int AbilityGridLayout::cellHeight() const
{
    // One height for the whole grid, that of the tallest cell, so the rows match.
    int height = 0;
    for (QLayoutItem* item : m_items)
        height = std::max(height, item->sizeHint().height());
    return height;
}

int AbilityGridLayout::place(const QRect& rect, bool apply) const
{
    const int perRow = columns(rect.width());
    // With width 401 and spacing 8 there are three columns: (401 - 16) / 3 = 128. The last cell
    // starts at 272 and gets 129.
    const int cellWidth = std::max(0, (rect.width() - m_spacing * (perRow - 1)) / perRow);
    const int height = cellHeight();
    int bottom = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const int row = i / perRow;
        const int column = i % perRow;
        // The last cell of a row takes the pixels the division left over.
        const int x = rect.x() + column * (cellWidth + m_spacing);
        const int width = column == perRow - 1 ? rect.right() + 1 - x : cellWidth;
        const int y = rect.y() + row * (height + m_rowSpacing);
        if (apply)
            m_items[i]->setGeometry(QRect(x, y, width, height));
        // The last item's lower edge, relative to the top, is the total height; without items it
        // stays 0.
        bottom = y + height - rect.y();
    }
    return bottom;
}

int AbilityGridLayout::heightForWidth(int width) const
{
    return place(QRect(0, 0, width, 0), false);
}

QSize AbilityGridLayout::sizeHint() const
{
    int width = 0;
    for (QLayoutItem* item : m_items)
        width = std::max(width, item->sizeHint().width());
    const int wide = width * 3 + m_spacing * 2;
    return {wide, heightForWidth(wide)};
}

QSize AbilityGridLayout::minimumSize() const
{
    int width = 0;
    for (QLayoutItem* item : m_items)
        width = std::max(width, item->minimumSize().width());
    // Minimum widths set the width, while the height still comes from the cells' size hints.
    const int narrow = width * 3 + m_spacing * 2;
    return {narrow, heightForWidth(narrow)};
}

void AbilityGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

} // namespace rurevuru
