/*
 * Places items in one column or two and derives the height from the width. heightForWidth() runs
 * doLayout() as a trial that moves nothing, and setGeometry() runs the same code with apply set,
 * so measuring and placing follow the same rules. doLayout() drops the empty items, picks the
 * arrangement and leaves each column to stack(). The measured height is kept for one width until
 * invalidate() forgets it.
 */
#include "features/characters/sheet/sheet_columns_layout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace rurevuru {

SheetColumnsLayout::SheetColumnsLayout(int breakpoint, int leftShare, int rightShare, QWidget* parent)
    : QLayout(parent), m_breakpoint(breakpoint), m_leftShare(leftShare), m_rightShare(rightShare)
{
    setContentsMargins(0, 0, 0, 0);
}

SheetColumnsLayout::~SheetColumnsLayout()
{
    // The layout owns its items. takeAt(0) gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void SheetColumnsLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* SheetColumnsLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* SheetColumnsLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

void SheetColumnsLayout::invalidate()
{
    // No real width is -1, so the next heightForWidth() measures again.
    m_cachedWidth = -1;
    QLayout::invalidate();
}

int SheetColumnsLayout::heightForWidth(int width) const
{
    if (width != m_cachedWidth) {
        const QMargins m = contentsMargins();
        m_cachedHeight = doLayout(QRect(0, 0, width - m.left() - m.right(), 0), false) + m.top() + m.bottom();
        m_cachedWidth = width;
    }
    return m_cachedHeight;
}

QSize SheetColumnsLayout::minimumSize() const
{
    int width = 0;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            width = std::max(width, item->minimumSize().width());
    }
    const QMargins m = contentsMargins();
    // The height holds only the margins, because what the items need depends on the width.
    return {width + m.left() + m.right(), m.top() + m.bottom()};
}

QSize SheetColumnsLayout::sizeHint() const
{
    const int width = m_breakpoint;
    return {width, heightForWidth(width)};
}

void SheetColumnsLayout::setItemGap(int gap)
{
    m_itemGap = gap;
    invalidate();
}

void SheetColumnsLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(contentsRect(), true);
}

int SheetColumnsLayout::stack(const QList<QLayoutItem*>& items, int x, int y, int width, bool apply) const
{
    int top = y;
    for (QLayoutItem* item : items) {
        // The gap comes only after something above has taken height, so leading items of height 0
        // add none.
        if (top != y)
            top += m_itemGap;
        const int height =
            item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        if (apply)
            item->setGeometry(QRect(x, top, width, height));
        top += height;
    }
    return top - y;
}

int SheetColumnsLayout::doLayout(const QRect& rect, bool apply) const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    const int w = std::max(rect.width(), 0);
    if (!isSideBySide(w))
        return stack(shown, rect.x(), rect.y(), w, apply);
    QList<QLayoutItem*> left;
    QList<QLayoutItem*> right;
    // Positions count shown items only, so hiding one moves each later item to the other column.
    for (qsizetype i = 0; i < shown.size(); ++i)
        (i % 2 == 0 ? left : right).append(shown.at(i));
    const int free = w - kGap;
    // With shares 2 and 1 at width 1016, 1000 is free: the left column gets 667 and the right one
    // the remaining 333, so rounding loses no pixel.
    const int leftWidth = int(std::lround(free * double(m_leftShare) / (m_leftShare + m_rightShare)));
    const int rightWidth = free - leftWidth;
    const int leftHeight = stack(left, rect.x(), rect.y(), leftWidth, apply);
    const int rightHeight = stack(right, rect.x() + leftWidth + kGap, rect.y(), rightWidth, apply);
    return std::max(leftHeight, rightHeight);
}

} // namespace rurevuru
