/*
 * Breaks a list of layout items into lines and places them. One routine, doLayout, does both the
 * measuring and the placing: heightForWidth runs it without moving anything, setGeometry runs it
 * with apply set, so both break lines by the same rule. Items that report themselves empty take up
 * no room and no spacing.
 */
#include "widgets/wrap_layout.h"

#include <QWidget>

namespace rurevuru {

WrapLayout::WrapLayout(QWidget* parent, int spacing, int runSpacing)
    : QLayout(parent), m_spacing(spacing), m_runSpacing(runSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// The items belong to the layout until takeAt hands them out. takeAt gives null once the list is
// empty, which ends the loop.
WrapLayout::~WrapLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrapLayout::setLineAlignment(Qt::Alignment alignment)
{
    m_lineAlignment = alignment;
    invalidate();
}

void WrapLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* WrapLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int WrapLayout::heightForWidth(int width) const
{
    // The height of 0 does no harm, as doLayout reads only the left, top, right and width of its
    // area.
    return doLayout(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::minimumSize() const
{
    QSize size;
    // At the narrowest each item has a line to itself, so the largest single minimum is enough.
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrapLayout::sizeHint() const
{
    // One line holding every item.
    int width = 0;
    int height = 0;
    int visible = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
        ++visible;
    }
    // Three visible items have two gaps; with none visible, qMax keeps the count from going to -1.
    width += qMax(0, visible - 1) * m_spacing;
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void WrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int WrapLayout::doLayout(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Placed
    {
        QLayoutItem* item;
        QSize size;
    };
    QList<QList<Placed>> lines(1);
    QList<int> lineWidths(1, 0);
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the area is cut to it: a hint of 300 in an area of 200 becomes 200.
        const QSize size = item->sizeHint().boundedTo(QSize(qMax(1, area.width()), QWIDGETSIZE_MAX));
        const int needed =
            lines.last().isEmpty() ? size.width() : lineWidths.last() + m_spacing + size.width();
        // The first item of a line is taken whatever its width, so no line is left empty before
        // it. In an area 100 wide with spacing 8, items of 40, 40 and 30 need 40, 88 and 126, so
        // the third starts a new line.
        if (!lines.last().isEmpty() && needed > area.width()) {
            lines.append(QList<Placed>());
            lineWidths.append(0);
        }
        lineWidths.last() += (lines.last().isEmpty() ? 0 : m_spacing) + size.width();
        lines.last().append(Placed{item, size});
    }
    int y = area.top();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        int lineHeight = 0;
        for (const Placed& placed : lines[i])
            lineHeight = qMax(lineHeight, placed.size.height());
        int x = area.left();
        // QRect::right() is left + width - 1, hence the 1 added back.
        if (m_lineAlignment & Qt::AlignRight)
            x = area.right() + 1 - lineWidths[i];
        else if (m_lineAlignment & Qt::AlignHCenter)
            x = area.left() + (area.width() - lineWidths[i]) / 2;
        if (apply) {
            for (const Placed& placed : lines[i]) {
                const int dy =
                    (m_lineAlignment & Qt::AlignVCenter) ? (lineHeight - placed.size.height()) / 2 : 0;
                placed.item->setGeometry(QRect(QPoint(x, y + dy), placed.size));
                x += placed.size.width() + m_spacing;
            }
        }
        y += lineHeight + m_runSpacing;
    }
    // The loop adds a gap after each line, so the last one comes off: two lines of 20 with a gap
    // of 8 bring y to 56 and use 48.
    const int used = y - area.top() - (y > area.top() ? m_runSpacing : 0);
    const QMargins margins = contentsMargins();
    return used + margins.top() + margins.bottom();
}

} // namespace rurevuru
