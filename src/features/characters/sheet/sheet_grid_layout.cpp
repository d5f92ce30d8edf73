/*
 * Arranges the shown items in rows of equally wide cells and reports the height that results. The
 * column function given to the constructor proposes a count, columnsFor() limits it, and
 * doLayout() measures and places row by row. heightForWidth() uses doLayout() without applying and
 * remembers the height for one width, while setGeometry() applies it; adding or taking an item
 * drops the remembered height.
 */
#include "features/characters/sheet/sheet_grid_layout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace rurevuru {

int statGridColumns(int width)
{
    // Each column costs 136 plus a gap of 12, and the last has no gap, hence the added 12. A width
    // of 432 gives 444 / 148 = 3 columns; below 136 the result is 0, which columnsFor() raises to
    // 1.
    return int(std::floor((width + 12) / 148.0));
}

SheetGridLayout::SheetGridLayout(Columns columns, int spacing, int runSpacing, QWidget* parent)
    : QLayout(parent), m_columns(std::move(columns)), m_spacing(spacing), m_runSpacing(runSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

SheetGridLayout::~SheetGridLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void SheetGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* SheetGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* SheetGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

void SheetGridLayout::invalidate()
{
    m_cachedWidth = -1;
    QLayout::invalidate();
}

QList<QLayoutItem*> SheetGridLayout::shownItems() const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    return shown;
}

int SheetGridLayout::columnsFor(int width) const
{
    const int cells = int(shownItems().size());
    // The upper bound is kept at 1 or more even without cells, since std::clamp needs bounds in
    // order.
    return std::clamp(m_columns(width), 1, std::max(cells, 1));
}

int SheetGridLayout::heightForWidth(int width) const
{
    if (width != m_cachedWidth) {
        const QMargins m = contentsMargins();
        m_cachedHeight = doLayout(QRect(0, 0, width - m.left() - m.right(), 0), false) + m.top() + m.bottom();
        m_cachedWidth = width;
    }
    return m_cachedHeight;
}

QSize SheetGridLayout::minimumSize() const
{
    int width = 0;
    for (QLayoutItem* item : shownItems())
        width = std::max(width, item->minimumSize().width());
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), m.top() + m.bottom()};
}

QSize SheetGridLayout::sizeHint() const
{
    int width = 0;
    const QList<QLayoutItem*> shown = shownItems();
    for (QLayoutItem* item : shown)
        width += item->sizeHint().width();
    // The preferred width puts all cells in one row; the max keeps an empty grid from counting a
    // gap of -1.
    width += m_spacing * std::max(0, int(shown.size()) - 1);
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    return {width, heightForWidth(width)};
}

void SheetGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(contentsRect(), true);
}

int SheetGridLayout::doLayout(const QRect& rect, bool apply) const
{
    const QList<QLayoutItem*> shown = shownItems();
    if (shown.isEmpty())
        return 0;
    const int w = std::max(rect.width(), 0);
    const int n = columnsFor(w);
    const double cell = n == 1 ? w : (w - m_spacing * (n - 1)) / double(n);
    int y = rect.y();
    for (qsizetype start = 0; start < shown.size(); start += n) {
        const qsizetype end = std::min<qsizetype>(start + n, shown.size());
        int rowHeight = 0;
        QList<QRect> places;
        for (qsizetype i = start; i < end; ++i) {
            const int column = int(i - start);
            // Both edges are rounded from exact positions, so errors do not add up along the row.
            // Three columns in 100 with gaps of 10 have cells of 26.67, placed at 0 to 27, 37 to
            // 63 and 73 to 100.
            const int left = rect.x() + int(std::lround(column * (cell + m_spacing)));
            const int right = rect.x() + int(std::lround(column * (cell + m_spacing) + cell));
            QLayoutItem* item = shown.at(i);
            const int width = right - left;
            const int height =
                item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
            rowHeight = std::max(rowHeight, height);
            // The height stays 0 until the whole row is measured, as the highest cell sets it for
            // all.
            places.append(QRect(left, y, width, 0));
        }
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                QRect place = places.at(i - start);
                place.setHeight(rowHeight);
                shown.at(i)->setGeometry(place);
            }
        }
        y += rowHeight;
        // Only a row with another below it adds the gap, so the height ends at the last cell.
        if (end < shown.size())
            y += m_runSpacing;
    }
    return y - rect.y();
}

} // namespace rurevuru
