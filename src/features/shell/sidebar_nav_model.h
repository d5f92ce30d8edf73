#pragma once

#include "data/catalog/catalog_groups.h"
#include "data/documents/sidebar_layout.h"
#include "state/catalog_query.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace rurevuru {

// One row of the sidebar's list as the build decides it: a gap, a caption, a link, or a
// collapsible group with its child rows. Rows are known by key, so that the list can be
// updated in place.
struct NavRow
{
    enum class Kind { Gap, Caption, Link, Group };
    enum class Action { Navigate, CreateCharacter };

    Kind kind = Kind::Link;
    QString key;
    char32_t icon = 0;
    QString label; // the caption's text for a caption
    std::optional<QString> route;
    bool active = false;
    bool collapsed = false;
    std::optional<int> count;
    Action action = Action::Navigate;
    std::vector<NavRow> children; // a group's rows

    bool operator==(const NavRow&) const = default;
};

// Everything the list is built from: the location and the watched values.
struct NavInputs
{
    SidebarLayout layout = SidebarLayout::defaults();
    bool narrow = false;
    QString path = QStringLiteral("/");
    std::optional<QString> filter;
    std::optional<QString> kind;
    std::optional<QString> category;
    CatalogCounts counts;
    CatalogTypeCounts typeCounts;
    int unread = 0;
};

// The sum of the type counts of one catalog group for one source; missing keys add 0.
int groupCount(const CatalogTypeCounts& typeCounts, const CatalogGroup& group, bool homebrew);

// The collapsible tree of one catalog source ("homebrew" with prefix "hb", "srd" with "srd").
NavRow catalogTree(const QString& source, const QString& prefix, const QString& label, char32_t icon,
                   int total, const NavInputs& in);

// The catalog trees of the latest build, each kept with what it was built from. A tree is
// a hundred rows of links built from the catalog's groups; most changes of page leave both
// as they were, and the next build takes them from here instead of building them again.
class CatalogTreeMemo
{
public:
    NavRow tree(const QString& source, const QString& prefix, const QString& label, char32_t icon, int total,
                const NavInputs& in);

private:
    struct Key
    {
        QString source;
        QString label;
        char32_t icon = 0;
        int total = 0;
        bool narrow = false;
        std::optional<QString> filter;
        std::optional<QString> kind;
        std::optional<QString> category;
        CatalogTypeCounts typeCounts;
        bool operator==(const Key&) const = default;
    };
    std::vector<std::pair<Key, NavRow>> m_trees;
};

// The rows of the list, in display order, from the user's layout; with a memo, catalog trees
// whose inputs did not change are taken from it.
std::vector<NavRow> buildOrderedNav(const NavInputs& in, CatalogTreeMemo* memo = nullptr);

} // namespace rurevuru
