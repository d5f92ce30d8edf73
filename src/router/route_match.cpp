/*
 * Finds the route row for a location and builds its pages. match() decodes the segments once and
 * tries the rows of routeTable() in order, so the first pattern that fits wins and a more specific
 * row must stand before a general one. pageEntry() then turns a row into a page: the row's rule
 * picks values from the path and query, and the component key is built from those values.
 */
#include "router/route_match.h"

namespace rurevuru {

namespace {

QStringList patternSegments(const char* pattern)
{
    // Skipping empty parts turns "/" into an empty list, which is also what segments() gives for
    // the root, so the two match.
    return QString::fromLatin1(pattern).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Fills `params` with the ":name" values when every segment matches.
bool matchesPattern(const char* pattern, const QStringList& segments, QueryItems& params)
{
    const QStringList wanted = patternSegments(pattern);
    if (wanted.size() != segments.size()) {
        return false;
    }
    // Collected separately so that a mismatch halfway leaves the caller's params untouched.
    QueryItems found;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        // Literal segments match in any letter case, while parameter values keep the case they
        // were written in. For ":uuid" and the segment "abc" the pair is "uuid" and "abc".
        if (wanted[i].startsWith(QLatin1Char(':'))) {
            // A parameter is never empty: "/characters/%20" is an identifier, "" is not.
            if (segments[i].isEmpty()) {
                return false;
            }
            found.append({wanted[i].mid(1), segments[i]});
        } else if (wanted[i].compare(segments[i], Qt::CaseInsensitive) != 0) {
            return false;
        }
    }
    params = found;
    return true;
}

std::optional<QString> pathParam(const QueryItems& params, const QString& name)
{
    for (const auto& [key, value] : params) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

PageParams deriveParams(RouteParam rule, const QueryItems& pathParams, const Location& location)
{
    // Fields the rule does not name keep their defaults, so a query key the row did not ask for
    // has no effect.
    PageParams params;
    if (hasParam(rule, RouteParam::uuid)) {
        params.uuid = pathParam(pathParams, QStringLiteral("uuid"));
    }
    if (hasParam(rule, RouteParam::section)) {
        params.section = pathParam(pathParams, QStringLiteral("section"));
    }
    // Stands after the section rule, so the fixed value wins if a row sets both.
    if (hasParam(rule, RouteParam::accountSection)) {
        params.section = QStringLiteral("account");
    }
    if (hasParam(rule, RouteParam::asNpc)) {
        // A missing key compares unequal and gives false; the value must be exactly "npc", in
        // lower case.
        params.asNpc = location.queryValue(QStringLiteral("as")) == QStringLiteral("npc");
    }
    if (hasParam(rule, RouteParam::editing)) {
        params.editing = location.queryValue(QStringLiteral("edit")) == QStringLiteral("1");
    }
    if (hasParam(rule, RouteParam::id)) {
        params.id = location.queryValue(QStringLiteral("id"));
    }
    if (hasParam(rule, RouteParam::scope)) {
        params.scope = location.queryValue(QStringLiteral("scope"));
    }
    if (hasParam(rule, RouteParam::filter)) {
        params.filter = location.queryValue(QStringLiteral("filter"));
    }
    if (hasParam(rule, RouteParam::kind)) {
        params.kind = location.queryValue(QStringLiteral("kind"));
    }
    if (hasParam(rule, RouteParam::termsDoc)) {
        params.doc = LegalDoc::terms;
    }
    if (hasParam(rule, RouteParam::privacyDoc)) {
        params.doc = LegalDoc::privacy;
    }
    return params;
}

QString componentKey(const RouteRow& row, const PageParams& params)
{
    // Reads the derived params, so a row whose rule leaves out the uuid gets a bare prefix such as
    // "npc-".
    const QString uuid = params.uuid.value_or(QString());
    switch (row.key) {
    case KeyRule::route:
        return QString::fromLatin1(row.path);
    case KeyRule::character:
        return QStringLiteral("character-") + uuid;
    case KeyRule::campaign:
        return QStringLiteral("campaign-") + uuid;
    case KeyRule::npc:
        return QStringLiteral("npc-") + uuid;
    case KeyRule::calendarScope:
        return params.scope.value_or(QStringLiteral("all"));
    case KeyRule::gamesHost:
        return QStringLiteral("games-host");
    }
    // Reached only by a value outside the enumerators above.
    return QString::fromLatin1(row.path);
}

PageEntry pageEntry(const RouteRow& row, const QueryItems& pathParams, const Location& location)
{
    PageEntry entry{row.component, QString::fromLatin1(row.path), pathParams, {}, {}};
    entry.params = deriveParams(row.params, pathParams, location);
    // Must follow deriveParams, because the key is made from the finished params.
    entry.componentKey = componentKey(row, entry.params);
    return entry;
}

const RouteRow* rowByPath(const char* path)
{
    for (const RouteRow& row : routeTable()) {
        // Compares the pattern text, ":name" parts included, and not the pointers, since equal
        // literals need not share an address.
        if (qstrcmp(row.path, path) == 0) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

RouteResult match(const Location& location)
{
    RouteResult result;
    result.location = location;
    const QStringList segments = location.segments();
    for (const RouteRow& row : routeTable()) {
        QueryItems pathParams;
        if (!matchesPattern(row.path, segments, pathParams)) {
            continue;
        }
        if (row.parent) {
            // A row's parent must be spelled exactly like the path of a row in the table; the
            // assertion checks this only in builds that keep assertions.
            const RouteRow* parent = rowByPath(row.parent);
            Q_ASSERT(parent);
            // The parent page stays underneath, built from the leading segments it owns
            // and the same query.
            QueryItems parentParams;
            // A parent pattern must not have more segments than its child, because first()
            // requires a length within the list. With "/a" under "/a/:uuid", the parent is matched
            // against the first of two segments.
            const qsizetype parentLength = patternSegments(parent->path).size();
            matchesPattern(parent->path, segments.first(parentLength), parentParams);
            result.pages.append(pageEntry(*parent, parentParams, location));
        }
        result.pages.append(pageEntry(row, pathParams, location));
        // Rows outside the shell leave the branch at the default of RouteResult.
        if (row.branch != kOutsideShell) {
            result.branch = row.branch;
        }
        return result;
    }
    // With no matching row the page list stays empty and only the location and the error text are
    // set.
    result.errorText = QStringLiteral("no routes for location: ") + location.toString();
    return result;
}

} // namespace rurevuru
