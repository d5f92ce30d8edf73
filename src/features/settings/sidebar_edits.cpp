/*
 * Computes each sidebar edit as a step from one layout to the next: copy the list concerned,
 * change the copy and hand it to copyWith. Nothing is stored here, so the caller decides what
 * becomes of the result. copyWith takes order, hidden ids, labels and child order, in that
 * sequence.
 */
#include "features/settings/sidebar_edits.h"

#include "data/documents/sidebar_nav_item.h"

namespace rurevuru {

SidebarLayout SidebarEdits::reorderTop(const SidebarLayout& layout, int from, int to)
{
    QStringList order = layout.order;
    if (from < 0 || from >= order.size() || to < 0 || to > order.size())
        return layout;
    // Taking the row out shifts everything below it up by one. With a, b, c, d, from 1 and to 3,
    // to becomes 2 and the result is a, c, b, d.
    if (from < to)
        --to;
    order.insert(to, order.takeAt(from));
    return layout.copyWith(order);
}

SidebarLayout SidebarEdits::moveTop(const SidebarLayout& layout, int index, int step)
{
    QStringList order = layout.order;
    const int target = index + step;
    // An index of -1, as indexOf gives for an id that is not listed, is turned away here too.
    if (index < 0 || index >= order.size() || target < 0 || target >= order.size())
        return layout;
    order.move(index, target);
    return layout.copyWith(order);
}

SidebarLayout SidebarEdits::moveChild(const SidebarLayout& layout, const QString& group, int index, int step)
{
    QStringList children = layout.childrenOf(group);
    const int target = index + step;
    if (index < 0 || index >= children.size() || target < 0 || target >= children.size())
        return layout;
    children.move(index, target);
    SidebarLayout::ChildOrder childOrder = layout.childOrder;
    childOrder.insert(group, children);
    return layout.copyWith({}, {}, {}, childOrder);
}

SidebarLayout SidebarEdits::setVisible(const SidebarLayout& layout, const QString& id, bool visible)
{
    const SidebarNavItem* item = sidebarNavById(id);
    if (!item || item->alwaysVisible)
        return layout;
    QStringList hidden = layout.hidden;
    // Removed first in both cases, so hiding an entry twice still lists it once.
    hidden.removeAll(id);
    if (!visible)
        hidden.append(id);
    return layout.copyWith({}, hidden);
}

SidebarLayout SidebarEdits::setLabel(const SidebarLayout& layout, const QString& id, const QString& text)
{
    const QString label = SidebarLayout::normalizeLabel(text);
    SidebarLayout::Labels labels = layout.labels;
    if (label.isEmpty())
        labels.remove(id);
    else
        labels.insert(id, label);
    return layout.copyWith({}, {}, labels);
}

SidebarLayout SidebarEdits::selectAll(const SidebarLayout& layout, bool show)
{
    QStringList hidden;
    if (!show) {
        for (const SidebarNavItem& item : sidebarNavItems())
            if (!item.alwaysVisible)
                hidden.append(item.id);
    }
    return layout.copyWith({}, hidden);
}

} // namespace rurevuru
