/*
 * Shows one navigation group as a header link above an indented list of child rows. setRow()
 * stores the row and refresh() pushes it, with the open flag, into the header and the list's
 * visibility. Header taps come back through the onTap callback into tapHeader().
 */
#include "features/shell/collapsible_nav.h"

#include "features/shell/nav_link.h"
#include "features/shell/nav_row_list.h"
#include "theme/spacing.h"
#include "ui/app_navigation.h"

#include <QVBoxLayout>

namespace rurevuru {

CollapsibleNav::CollapsibleNav(std::function<void()> onCreate, QWidget* parent)
    : QWidget(parent), m_header(new NavLink), m_children(new NavRowList(std::move(onCreate)))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xxs);
    column->addWidget(m_header);
    auto* indent = new QHBoxLayout;
    indent->setContentsMargins(kIndent, 0, 0, 0);
    indent->addWidget(m_children);
    column->addLayout(indent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CollapsibleNav::setRow(const NavRow& row)
{
    m_row = row;
    // An inactive row leaves the flag alone, so an update does not close a group that is open.
    m_open = m_open || row.active;
    m_children->setRows(row.children);
    refresh();
}

void CollapsibleNav::tapHeader()
{
    if (m_row.collapsed) {
        if (m_row.route)
            goTo(this, *m_row.route);
        return;
    }
    m_open = !m_open;
    refresh();
}

void CollapsibleNav::refresh()
{
    NavLink::Fields fields;
    fields.icon = IconId(m_row.icon);
    fields.label = m_row.label;
    fields.route = m_row.route;
    fields.collapsed = m_row.collapsed;
    fields.count = m_row.count;
    fields.expandable = true;
    fields.expanded = m_open;
    // An active row shows by opening the group, not by highlighting its header.
    fields.active = false;
    fields.onTap = [this] { tapHeader(); };
    m_header->setFields(std::move(fields));
    // Collapsing hides the children without touching m_open, so the group comes back as it was.
    m_children->setVisible(m_open && !m_row.collapsed);
}

} // namespace rurevuru

#include "moc_collapsible_nav.cpp"
