/*
 * Turns the location, the user's sidebar layout and the catalog counts into the rows the sidebar
 * shows. buildOrderedNav walks the layout's order, skips hidden entries, puts captions between
 * groups and hands each entry to experimentalGroup, catalogTree or entryRow. The rows depend on
 * NavInputs alone; the only thing kept between calls is the optional CatalogTreeMemo, which hands
 * out a finished tree again while its inputs are unchanged.
 */
#include "features/shell/sidebar_nav_model.h"

#include "data/documents/sidebar_nav_item.h"

#include <QUrlQuery>

namespace rurevuru {
namespace {

bool startsWith(const QString& path, const char* prefix)
{
    return path.startsWith(QLatin1String(prefix));
}

// Whether the row of a plain entry shows the current page.
bool isActive(const QString& id, const NavInputs& in)
{
    const QString& p = in.path;
    if (id == QLatin1String("dashboard"))
        return p == QLatin1String("/");
    // A page below /characters/ counts as this row's, except those that light another row:
    // "/characters/42" marks it, while "/characters/new" belongs to "create" and the builder and
    // action-guild pages to the experimental group.
    if (id == QLatin1String("characters"))
        return p == QLatin1String("/characters") ||
               (startsWith(p, "/characters/") && !startsWith(p, "/characters/new") &&
                !startsWith(p, "/characters/builder") && !startsWith(p, "/characters/action-guild"));
    if (id == QLatin1String("create"))
        return p == QLatin1String("/characters/new");
    // With a filter or kind in the location, favorites or a catalog tree is the place shown, so
    // this row stays unmarked.
    if (id == QLatin1String("reference"))
        return p == QLatin1String("/reference") && !in.filter && !in.kind;
    if (id == QLatin1String("favorites"))
        return in.filter == QStringLiteral("favorites");
    // A prefix match, so "/notifications/3" still marks "notifications". An id whose path begins
    // with another entry's path would mark both and needs its own case above.
    return p.startsWith(QLatin1Char('/') + id);
}

// The active flag of a child of the experimental group.
bool selectedFor(const QString& childId, const QString& path)
{
    if (childId == QLatin1String("builder"))
        return startsWith(path, "/characters/builder");
    if (childId == QLatin1String("action-guild"))
        return startsWith(path, "/characters/action-guild");
    // Any child other than the two above is taken to be the games page, so a new child needs its
    // own test before this line.
    return startsWith(path, "/games");
}

QString routeOf(const QString& id)
{
    // Only ids whose page is not simply "/" plus the id are listed; "reference" falls through to
    // "/reference".
    if (id == QLatin1String("dashboard"))
        return QStringLiteral("/");
    if (id == QLatin1String("builder"))
        return QStringLiteral("/characters/builder");
    if (id == QLatin1String("action-guild"))
        return QStringLiteral("/characters/action-guild");
    if (id == QLatin1String("favorites"))
        return QStringLiteral("/reference?filter=favorites");
    return QLatin1Char('/') + id;
}

bool isShown(const SidebarLayout& layout, const SidebarNavItem& item)
{
    // alwaysVisible wins over the hidden list, so such an entry stays even if a layout names it as
    // hidden.
    return item.alwaysVisible || !layout.hidden.contains(item.id);
}

NavRow link(const QString& key, char32_t icon, const QString& label, std::optional<QString> route,
            bool active, bool collapsed, std::optional<int> count = std::nullopt)
{
    NavRow row;
    row.key = key;
    row.icon = icon;
    row.label = label;
    row.route = std::move(route);
    row.active = active;
    row.collapsed = collapsed;
    row.count = count;
    return row;
}

// A resource matches when its own link carries the location's kind and category.
bool resourceMatches(const QString& source, const CatalogResource& resource, const NavInputs& in)
{
    // Reading the link back keeps the match in step with whatever resourceHref writes. The values
    // are fully decoded because they are compared with the location's plain text.
    const QString href = resourceHref(source, resource);
    const QUrlQuery query(href.mid(href.indexOf(QLatin1Char('?')) + 1));
    if (!query.hasQueryItem(QStringLiteral("kind")) || !in.kind ||
        query.queryItemValue(QStringLiteral("kind"), QUrl::FullyDecoded) != *in.kind)
        return false;
    // A missing category counts as empty on both sides: a link without one matches a location
    // without one, but not a location that has one.
    return query.queryItemValue(QStringLiteral("category"), QUrl::FullyDecoded) ==
           in.category.value_or(QString());
}

std::optional<NavRow> experimentalGroup(const SidebarNavItem& item, const QString& label, const NavInputs& in)
{
    NavRow group;
    group.kind = NavRow::Kind::Group;
    group.key = item.id;
    group.icon = item.icon;
    group.label = label;
    group.collapsed = in.narrow;
    group.route = QStringLiteral("/characters/builder");
    // Taken from the path and not from the children, so the group is marked even when the child
    // for the current page is hidden.
    group.active = startsWith(in.path, "/characters/builder") ||
                   startsWith(in.path, "/characters/action-guild") || startsWith(in.path, "/games");
    for (const QString& childId : in.layout.childrenOf(item.id)) {
        const SidebarNavItem* child = sidebarNavById(childId);
        if (!child || !isShown(in.layout, *child))
            continue;
        group.children.push_back(link(child->id, child->icon, in.layout.labelFor(child->id),
                                      routeOf(child->id), selectedFor(child->id, in.path), false));
    }
    // With every child hidden there is nothing to unfold, so the caller adds no row at all.
    if (group.children.empty())
        return std::nullopt;
    return group;
}

NavRow entryRow(const SidebarNavItem& item, const QString& label, const NavInputs& in)
{
    if (item.id == QLatin1String("create")) {
        // This row carries an action in place of a route.
        NavRow row = link(item.id, item.icon, label, std::nullopt, isActive(item.id, in), in.narrow);
        row.action = NavRow::Action::CreateCharacter;
        return row;
    }
    std::optional<int> count;
    // With nothing unread the count stays unset, so the row has no number instead of a 0.
    if (item.id == QLatin1String("notifications") && in.unread >= 1)
        count = in.unread;
    if (item.id == QLatin1String("reference"))
        count = in.counts.all;
    return link(item.id, item.icon, label, routeOf(item.id), isActive(item.id, in), in.narrow, count);
}

} // namespace

int groupCount(const CatalogTypeCounts& typeCounts, const CatalogGroup& group, bool homebrew)
{
    int sum = 0;
    // A type without an entry counts as 0: with 3 under one "hb:" key and nothing under the next,
    // a group of two gives 3.
    for (const CatalogResource& resource : group.resources)
        sum +=
            typeCounts.value((homebrew ? QStringLiteral("hb:") : QStringLiteral("srd:")) + resource.key, 0);
    return sum;
}

NavRow catalogTree(const QString& source, const QString& prefix, const QString& label, char32_t icon,
                   int total, const NavInputs& in)
{
    // resourceMatches looks only at kind and category, which both sources can share; without this
    // test a page of one source would mark rows in the other's tree as well.
    const bool here = in.filter == source;
    NavRow tree;
    tree.kind = NavRow::Kind::Group;
    tree.key = source;
    tree.icon = icon;
    tree.label = label;
    tree.collapsed = in.narrow;
    tree.route = QStringLiteral("/reference?filter=") + source;
    tree.count = total;
    tree.active = here;
    // "All" has the same route and count as the tree itself, but is marked only while no kind or
    // category narrows the list.
    tree.children.push_back(link(source + QStringLiteral("/all"), icon, QStringLiteral("All"), tree.route,
                                 here && !in.kind && !in.category, false, total));
    for (const CatalogGroup& group : catalogGroups()) {
        NavRow node;
        node.kind = NavRow::Kind::Group;
        node.key = source + QLatin1Char('/') + group.key;
        node.icon = group.icon;
        node.label = group.title;
        // A group opens its first resource, so a catalog group must have at least one; front() on
        // an empty list is undefined.
        node.route = resourceHref(source, group.resources.front());
        node.count = groupCount(in.typeCounts, group, source == QLatin1String("homebrew"));
        for (const CatalogResource& resource : group.resources) {
            const bool active = here && resourceMatches(source, resource, in);
            // One marked resource marks its group, and later unmarked ones do not clear it.
            node.active = node.active || active;
            node.children.push_back(link(node.key + QLatin1Char('/') + resource.key, resource.icon,
                                         resource.title, resourceHref(source, resource), active, false,
                                         in.typeCounts.value(prefix + QLatin1Char(':') + resource.key, 0)));
        }
        tree.children.push_back(std::move(node));
    }
    return tree;
}

NavRow CatalogTreeMemo::tree(const QString& source, const QString& prefix, const QString& label,
                             char32_t icon, int total, const NavInputs& in)
{
    // Away from this source's lists the location's kind and category mark nothing in it.
    const bool here = in.filter == source;
    // The key must hold whatever catalogTree reads from its inputs, or a stale tree is handed out.
    // The prefix is not in it, so a source has to come with the same prefix each time. Going from
    // one kind to another within "srd" rebuilds that tree and reuses the homebrew one.
    Key key{source,
            label,
            icon,
            total,
            in.narrow,
            here ? in.filter : std::nullopt,
            here ? in.kind : std::nullopt,
            here ? in.category : std::nullopt,
            in.typeCounts};
    // One tree is kept per source; a changed key overwrites it, so the list does not grow as the
    // user moves around.
    for (auto& [kept, tree] : m_trees) {
        if (kept.source != source)
            continue;
        if (!(kept == key)) {
            // The tree is replaced before its key, so a throw while building leaves the old pair
            // matching.
            tree = catalogTree(source, prefix, label, icon, total, in);
            kept = std::move(key);
        }
        return tree;
    }
    m_trees.emplace_back(std::move(key), catalogTree(source, prefix, label, icon, total, in));
    return m_trees.back().second;
}

std::vector<NavRow> buildOrderedNav(const NavInputs& in, CatalogTreeMemo* memo)
{
    const auto tree = [&](const QString& source, const QString& prefix, const QString& label, char32_t icon,
                          int total) {
        return memo != nullptr ? memo->tree(source, prefix, label, icon, total, in)
                               : catalogTree(source, prefix, label, icon, total, in);
    };
    std::vector<NavRow> rows;
    // Starts empty, which differs from any group, so the first shown entry gets a caption.
    std::optional<QString> previousGroup;
    int captions = 0;
    for (const QString& id : in.layout.order) {
        const SidebarNavItem* item = sidebarNavById(id);
        if (!item || !isShown(in.layout, *item))
            continue;
        // The caption comes before the entry's rows, even when the entry then adds none.
        if (!in.narrow && item->group != previousGroup) {
            // The gap separates a caption from the rows above it, so the first has none. Groups in
            // the order A, B, A give caption:0, gap:1, caption:1, gap:2, caption:2; numbering the
            // keys keeps them distinct when a group comes up twice.
            if (captions > 0) {
                NavRow gap;
                gap.kind = NavRow::Kind::Gap;
                gap.key = QStringLiteral("gap:%1").arg(captions);
                rows.push_back(gap);
            }
            NavRow caption;
            caption.kind = NavRow::Kind::Caption;
            caption.key = QStringLiteral("caption:%1").arg(captions);
            caption.label = item->group == QLatin1String("reference") ? QStringLiteral("Reference")
                                                                      : QStringLiteral("Platform");
            rows.push_back(caption);
            ++captions;
        }
        // Set only for shown entries, so a hidden one between two of the same group does not cause
        // a second caption.
        previousGroup = item->group;
        const QString label = in.layout.labelFor(id);
        if (id == QLatin1String("experimental")) {
            if (std::optional<NavRow> group = experimentalGroup(*item, label, in))
                rows.push_back(std::move(*group));
        } else if (id == QLatin1String("homebrew")) {
            rows.push_back(tree(QStringLiteral("homebrew"), QStringLiteral("hb"), label, item->icon,
                                in.counts.homebrew));
        } else if (id == QLatin1String("fifth_edition")) {
            rows.push_back(
                tree(QStringLiteral("srd"), QStringLiteral("srd"), label, item->icon, in.counts.srd));
        } else {
            rows.push_back(entryRow(*item, label, in));
        }
    }
    return rows;
}

} // namespace rurevuru
