#pragma once

#include "data/documents/sidebar_layout.h"

#include <QString>

namespace rurevuru {

// The edits of the sidebar page, each a new layout made from the given one; an edit that
// does not apply gives the layout back unchanged.
struct SidebarEdits
{
    // Moves the top-level id at from to the drop index to, which counts the positions
    // before the row is taken out (so it is lowered by one when moving down).
    static SidebarLayout reorderTop(const SidebarLayout& layout, int from, int to);
    static SidebarLayout moveTop(const SidebarLayout& layout, int index, int step);
    // Moves a child within its own group only.
    static SidebarLayout moveChild(const SidebarLayout& layout, const QString& group, int index, int step);
    // Nothing for an unknown id or one that is always visible.
    static SidebarLayout setVisible(const SidebarLayout& layout, const QString& id, bool visible);
    // The normalised text as the id's own label; an empty one removes it.
    static SidebarLayout setLabel(const SidebarLayout& layout, const QString& id, const QString& text);
    // Shows everything, or hides every entry that may be hidden, children included.
    static SidebarLayout selectAll(const SidebarLayout& layout, bool show);
};

} // namespace rurevuru
