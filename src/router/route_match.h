#pragma once

#include "router/location.h"
#include "router/route_table.h"

#include <QList>
#include <QString>
#include <optional>

namespace rurevuru {

// The parameters a route hands its page; what is not set here the page does not take.
struct PageParams
{
    std::optional<QString> uuid;
    std::optional<QString> section;
    std::optional<QString> id;
    std::optional<QString> scope;
    std::optional<QString> filter;
    std::optional<QString> kind;
    std::optional<LegalDoc> doc;
    bool asNpc = false;
    bool editing = false;

    bool operator==(const PageParams& other) const = default;
};

// One page of a matched location's stack.
struct PageEntry
{
    PageComponent component;
    QString routePath;     // the path pattern of the route that builds the page
    QueryItems pathParams; // every ":name" segment of the pattern, decoded, in order
    PageParams params;
    QString componentKey;
};

// The outcome of matching (and, through `resolve`, of redirecting) one location.
struct RouteResult
{
    Location location;         // the location shown (after any redirect)
    std::optional<int> branch; // the shell branch; none outside the shell and on errors
    QList<PageEntry> pages;    // bottom first: a child route gives its parent, then itself
    QString errorText;         // set when the error page shows instead
    int redirectCount = 0;

    bool isError() const { return !errorText.isEmpty(); }
    bool insideShell() const { return branch.has_value(); }
};

// Matches the location's path against the route table, segment by segment and without
// regard to letter case, rows in table order. A location no route takes gives the error
// text "no routes for location: " followed by the location.
RouteResult match(const Location& location);

} // namespace rurevuru
