/*
 * Measures and places a row that turns into a stack below a breakpoint. Both jobs go through
 * arrange(): heightForWidth() calls it as a dry run, setGeometry() calls it to move the items, so
 * the height promised and the height used come from the same arithmetic. The layout owns its items
 * until takeAt() hands one back.
 */
#include "features/games/breakpoint_layout.h"

#include <QWidget>

#include <algorithm>

namespace rurevuru {

BreakpointLayout::BreakpointLayout(int breakpoint, Mode mode, QWidget* parent)
    : QLayout(parent), m_breakpoint(breakpoint), m_mode(mode)
{
    setContentsMargins(0, 0, 0, 0);
}

BreakpointLayout::~BreakpointLayout()
{
    qDeleteAll(m_items);
}

void BreakpointLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

// Gives ownership back to the caller; an index out of range yields null, which is how Qt's loops
// find the end.
QLayoutItem* BreakpointLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int BreakpointLayout::heightOf(QLayoutItem* item, int width)
{
    if (item->hasHeightForWidth())
        return item->heightForWidth(width);
    return item->sizeHint().height();
}

QSize BreakpointLayout::sizeHint() const
{
    return {m_breakpoint, heightForWidth(m_breakpoint)};
}

// Reports a width that may lie below the breakpoint, so a parent can shrink the layout far enough
// to stack. The height is left to heightForWidth().
QSize BreakpointLayout::minimumSize() const
{
    // Stacked, a part is as narrow as its narrowest widget allows.
    int width = 0;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            width = std::max(width, item->minimumSize().width());
    }
    return {width, 0};
}

void BreakpointLayout::setGeometry(const QRect& rect)
{
    // The base class stores the rectangle that geometry() reports.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int BreakpointLayout::arrange(const QRect& rect, bool apply) const
{
    QList<QLayoutItem*> shown;
    // An item whose widget is hidden counts as empty: it takes neither room nor gap, and the first
    // item left acts as the lead.
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    if (shown.isEmpty())
        return 0;
    const int gap = spacing() < 0 ? 0 : spacing();
    const int width = rect.width();
    const bool side = sideBySideAt(width);
    // Only a real placement records the mode; measuring at some other width must not change what
    // isSideBySide() tells.
    if (apply)
        m_sideBySide = side;

    if (side && m_mode == Mode::Equal) {
        const int n = int(shown.size());
        // Three items in 620 with a gap of 10 get (620 - 20) / 3 = 200 each, at offsets 0, 210 and
        // 420. Division rounds down, so spare pixels stay at the end.
        const int cell = (width - (n - 1) * gap) / n;
        int height = 0;
        for (QLayoutItem* item : shown)
            height = std::max(height, heightOf(item, cell));
        for (int i = 0; apply && i < n; ++i)
            shown[i]->setGeometry(QRect(rect.x() + i * (cell + gap), rect.y(), cell, height));
        return height;
    }

    // The widgets after the lead, at their preferred widths.
    QList<int> trailWidths;
    int trailWidth = 0;
    for (qsizetype i = 1; i < shown.size(); ++i) {
        const int w = std::min(shown[i]->sizeHint().width(), width);
        trailWidths.append(w);
        trailWidth += w + (i > 1 ? gap : 0);
    }
    if (side && m_mode == Mode::LeadFills) {
        // With 600 wide, a gap of 10 and others of 100 and 80, trailWidth is 190 and the lead gets
        // 400. The others then start at 410 and 520 and end at 600.
        const int leadWidth = std::max(0, width - trailWidth - (trailWidths.isEmpty() ? 0 : gap));
        int height = heightOf(shown[0], leadWidth);
        for (qsizetype i = 1; i < shown.size(); ++i)
            height = std::max(height, heightOf(shown[i], trailWidths[i - 1]));
        if (apply) {
            shown[0]->setGeometry(QRect(rect.x(), rect.y(), leadWidth, heightOf(shown[0], leadWidth)));
            int x = rect.x() + width - trailWidth;
            for (qsizetype i = 1; i < shown.size(); ++i) {
                const int w = trailWidths[i - 1];
                const int h = heightOf(shown[i], w);
                // Centred in the row's height, while the lead stays at the top.
                shown[i]->setGeometry(QRect(x, rect.y() + (height - h) / 2, w, h));
                x += w + gap;
            }
        }
        return height;
    }

    // Stacked: each widget on its own line at the whole width, except that with LeadFills
    // the others keep their preferred widths on one line under the lead.
    int y = rect.y();
    if (m_mode == Mode::Equal) {
        for (QLayoutItem* item : shown) {
            const int h = heightOf(item, width);
            if (apply)
                item->setGeometry(QRect(rect.x(), y, width, h));
            y += h + gap;
        }
        // The loop adds a gap after the last item too, so one is taken off: heights 30 and 40 with
        // a gap of 8 give 78.
        return y - gap - rect.y();
    }
    const int leadHeight = heightOf(shown[0], width);
    if (apply)
        shown[0]->setGeometry(QRect(rect.x(), y, width, leadHeight));
    y += leadHeight;
    if (shown.size() == 1)
        return y - rect.y();
    y += gap;
    int rowHeight = 0;
    for (qsizetype i = 1; i < shown.size(); ++i)
        rowHeight = std::max(rowHeight, heightOf(shown[i], trailWidths[i - 1]));
    int x = rect.x();
    for (qsizetype i = 1; apply && i < shown.size(); ++i) {
        const int w = trailWidths[i - 1];
        shown[i]->setGeometry(QRect(x, y, w, heightOf(shown[i], w)));
        x += w + gap;
    }
    return y + rowHeight - rect.y();
}

} // namespace rurevuru
