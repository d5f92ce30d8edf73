#pragma once

#include "router/location.h"
#include "router/route_match.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace rurevuru {

// What the redirect needs to know of the session.
enum class SessionStatus { loading, signedOut, signedIn };

inline constexpr int kRedirectLimit = 5;

// "/login", "/signup", "/forgot".
const QStringList& signInPaths();
// The sign-in paths and "/apps", "/docs", "/pledge", "/terms", "/privacy".
const QStringList& publicPaths();

// Where to go instead of `path` (the location's path, without its query), or nothing to
// stay. Paths are compared exactly, letter case included.
std::optional<QString> redirect(SessionStatus status, const QString& path);

// A redirect step over the whole location; returns the location text to go to instead.
using RedirectStep = std::function<std::optional<QString>(const Location&)>;

// Runs `step` on the location and again on each location it produces, then matches the
// last one. More than kRedirectLimit successive redirects give the error page.
RouteResult resolve(const Location& location, const RedirectStep& step);

// The same with the session's redirect.
RouteResult resolve(const Location& location, SessionStatus status);
RouteResult resolve(const QString& location, SessionStatus status);

// The first location: the platform's default route, except that "/" starts at "/login".
QString initialLocation(const QString& platformDefault = QStringLiteral("/"));

} // namespace rurevuru
