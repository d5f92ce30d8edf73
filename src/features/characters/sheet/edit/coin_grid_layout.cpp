/*
 * Places items from left to right in lines of equally wide fields. doLayout both measures and
 * places: heightForWidth runs it without applying and setGeometry with, so the height promised is
 * the height used. The layout owns its items, and its destructor deletes what is left.
 */
#include "features/characters/sheet/edit/coin_grid_layout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace rurevuru {

CoinGridLayout::CoinGridLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

CoinGridLayout::~CoinGridLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

double CoinGridLayout::fieldWidth(int width)
{
    const int columns = perLine(width);
    // At 400 wide this is (400 - 32) / 5 = 73.6, at 300 it is (300 - 8) / 2 = 146. Below one gap's
    // width the result would be negative, hence the floor of 0.
    return std::max(0.0, double(width - kGap * (columns - 1)) / columns);
}

void CoinGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* CoinGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* CoinGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int CoinGridLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

QSize CoinGridLayout::minimumSize() const
{
    return {0, 0};
}

QSize CoinGridLayout::sizeHint() const
{
    return {kBreakpoint, heightForWidth(kBreakpoint)};
}

void CoinGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int CoinGridLayout::doLayout(const QRect& rect, bool apply) const
{
    const int columns = perLine(rect.width());
    const double width = fieldWidth(rect.width());
    int y = rect.y();
    for (qsizetype start = 0; start < m_items.size(); start += columns) {
        int lineHeight = 0;
        const qsizetype end = std::min<qsizetype>(start + columns, m_items.size());
        for (qsizetype i = start; i < end; ++i)
            lineHeight = std::max(lineHeight, m_items.at(i)->sizeHint().height());
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                const double left = rect.x() + double(i - start) * (width + kGap);
                // Both edges are rounded, not the width, so errors don't add up along the line. At
                // 400 wide the first field spans 0 to 74 and the second 82 to 155.
                const int x0 = int(std::lround(left));
                const int x1 = int(std::lround(left + width));
                m_items.at(i)->setGeometry(QRect(x0, y, x1 - x0, lineHeight));
            }
        }
        y += lineHeight + kGap;
    }
    // The loop adds a gap after the last line too, so one is taken off: two lines of 40 give 88.
    return m_items.isEmpty() ? 0 : y - kGap - rect.y();
}

} // namespace rurevuru
