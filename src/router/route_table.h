#pragma once

#include "router/page_component.h"

#include <QString>
#include <span>

namespace rurevuru {

// The legal document a LegalScreen shows.
enum class LegalDoc { terms, privacy };

// What a route hands its page, as bits: each names one parameter and where it comes from.
enum class RouteParam : unsigned {
    none = 0,
    uuid = 1u << 0,           // path parameter :uuid
    section = 1u << 1,        // path parameter :section
    asNpc = 1u << 2,          // query "as" equals "npc" exactly
    editing = 1u << 3,        // query "edit" equals "1" exactly
    id = 1u << 4,             // query "id", absent = none
    scope = 1u << 5,          // query "scope", absent = none
    filter = 1u << 6,         // query "filter", absent = none
    kind = 1u << 7,           // query "kind", absent = none
    accountSection = 1u << 8, // section = "account"
    termsDoc = 1u << 9,       // doc = terms
    privacyDoc = 1u << 10,    // doc = privacy
};

constexpr RouteParam operator|(RouteParam a, RouteParam b)
{
    return static_cast<RouteParam>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool hasParam(RouteParam set, RouteParam one)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(one)) != 0;
}

// How the page's component key is made. A page whose key is unchanged by a navigation is
// kept (with its state) and handed the new parameters; a changed key gives a fresh page.
enum class KeyRule {
    route,         // the route's path pattern: one page per route
    character,     // "character-" + uuid
    campaign,      // "campaign-" + uuid
    npc,           // "npc-" + uuid
    calendarScope, // the scope as given, or "all" when absent
    gamesHost,     // "games-host", shared by /games and /games/:id
};

inline constexpr int kOutsideShell = -1;
inline constexpr int kBranchCount = 14;

// One row of the route table. Rows are tried in order; a child row (with a parent) lies
// in its parent's branch, after its parent and before the next branch.
struct RouteRow
{
    int branch;         // shell branch index, or kOutsideShell
    const char* path;   // full path pattern; ":name" matches any one non-empty segment
    const char* parent; // path of the parent row, or nullptr for a root route
    PageComponent component;
    RouteParam params;
    KeyRule key;
};

std::span<const RouteRow> routeTable();

} // namespace rurevuru
