/*
 * Lays children out in columns of equal width and rows as tall as their tallest cell.
 * heightForWidth and setGeometry both go through doLayout, the first to measure and the second to
 * place, so the reported height and the placed rows come from the same arithmetic. The height is
 * cached for one width until invalidate drops it.
 */
#include "features/dashboard/responsive_grid.h"

#include <QWidget>

#include <algorithm>

namespace rurevuru {

ResponsiveGrid::ResponsiveGrid(QWidget* parent, int spacing) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ResponsiveGrid::~ResponsiveGrid()
{
    qDeleteAll(m_items);
}

void ResponsiveGrid::setColumns(int columns)
{
    // doLayout divides by this count and steps through the items by it, so zero must not get in.
    columns = std::max(columns, 1);
    if (columns == m_columns)
        return;
    m_columns = columns;
    invalidate();
}

void ResponsiveGrid::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* ResponsiveGrid::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* ResponsiveGrid::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int ResponsiveGrid::heightForWidth(int width) const
{
    if (width != m_cachedWidth) {
        m_cachedHeight = doLayout(QRect(0, 0, width, 0), false);
        m_cachedWidth = width;
    }
    return m_cachedHeight;
}

QSize ResponsiveGrid::minimumSize() const
{
    return QSize(0, 0);
}

QSize ResponsiveGrid::sizeHint() const
{
    return QSize(320, heightForWidth(320));
}

void ResponsiveGrid::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

void ResponsiveGrid::invalidate()
{
    m_cachedWidth = -1;
    QLayout::invalidate();
}

int ResponsiveGrid::doLayout(const QRect& rect, bool apply) const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    const int columns = m_columns;
    // The gaps come off first and integer division shares the rest: 1000 wide with 3 columns and a
    // spacing of 16 gives (1000 - 32) / 3 = 322, leaving 2 pixels unused at the right.
    const int cell = std::max(0, (rect.width() - (columns - 1) * m_spacing) / columns);
    int y = rect.y();
    for (qsizetype start = 0; start < shown.size(); start += columns) {
        const qsizetype end = std::min<qsizetype>(start + columns, shown.size());
        int height = 0;
        for (qsizetype i = start; i < end; ++i) {
            QLayoutItem* item = shown[i];
            const int h = item->hasHeightForWidth() ? item->heightForWidth(cell) : item->sizeHint().height();
            height = std::max({height, h, item->minimumSize().height()});
        }
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                const int x = rect.x() + int(i - start) * (cell + m_spacing);
                shown[i]->setGeometry(QRect(x, y, cell, height));
            }
        }
        y += height + m_spacing;
    }
    // Each row adds a gap below itself, so the last one is taken off again.
    return shown.isEmpty() ? 0 : y - m_spacing - rect.y();
}

} // namespace rurevuru
