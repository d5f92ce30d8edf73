/*
 * Turns row records into sidebar widgets. setRows passes the records to a keyed list, which calls
 * back into make for a new widget and into update to fill one. make picks the widget class by the
 * row's kind, and update casts by that same kind. The creation callback goes both to the groups
 * and to the link whose action is CreateCharacter.
 */
#include "features/shell/nav_row_list.h"

#include "features/shell/collapsible_nav.h"
#include "features/shell/group_label.h"
#include "features/shell/nav_link.h"
#include "theme/spacing.h"

#include <QVBoxLayout>

namespace rurevuru {

NavRowList::NavRowList(std::function<void()> onCreate, QWidget* parent)
    : QWidget(parent), m_onCreate(std::move(onCreate)), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(space::xxs);
    // A row is kept for its key and updated in place.
    m_rows = std::make_unique<KeyedRowList<NavRow>>(
        m_column, KeyedRowList<NavRow>::Recipe{
                      .key = [](const NavRow& row) { return row.key; },
                      .make = [this](const NavRow& row, int) { return make(row); },
                      .update = [this](QWidget* widget, const NavRow& row) { update(widget, row); },
                      .leave = {},
                      .same = {},
                  });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QWidget* NavRowList::make(const NavRow& row)
{
    QWidget* widget = nullptr;
    switch (row.kind) {
    case NavRow::Kind::Gap:
        widget = new QWidget;
        // The layout puts its spacing on both sides of this widget; taking one spacing off leaves
        // the neighbours 16 plus one spacing apart, not two.
        widget->setFixedHeight(16 - m_column->spacing());
        break;
    case NavRow::Kind::Caption:
        widget = new GroupLabel(row.label);
        break;
    case NavRow::Kind::Link:
        widget = new NavLink;
        break;
    case NavRow::Kind::Group:
        widget = new CollapsibleNav(m_onCreate);
        break;
    }
    // A kind added to NavRow needs its case above, since widget is dereferenced here.
    widget->setObjectName(QStringLiteral("nav:") + row.key);
    return widget;
}

void NavRowList::update(QWidget* widget, const NavRow& row)
{
    // The casts are unchecked, so the widget must have come from make for a row of the same kind.
    // A Gap matches no branch and has nothing to refresh.
    if (row.kind == NavRow::Kind::Caption) {
        static_cast<GroupLabel*>(widget)->setText(row.label);
    } else if (row.kind == NavRow::Kind::Group) {
        static_cast<CollapsibleNav*>(widget)->setRow(row);
    } else if (row.kind == NavRow::Kind::Link) {
        NavLink::Fields fields;
        fields.icon = IconId(row.icon);
        fields.label = row.label;
        fields.route = row.route;
        fields.active = row.active;
        fields.collapsed = row.collapsed;
        fields.count = row.count;
        if (row.action == NavRow::Action::CreateCharacter)
            fields.onTap = m_onCreate;
        static_cast<NavLink*>(widget)->setFields(std::move(fields));
    }
}

void NavRowList::setRows(const std::vector<NavRow>& rows)
{
    m_rows->apply(rows);
}

} // namespace rurevuru

#include "moc_nav_row_list.cpp"
