/*
 * Decides which page a location leads to in a given session state. redirect() answers a single
 * step from the path alone; resolve() repeats a step until it returns nothing, then hands the
 * location to match(). The overloads that take a status use redirect() as that step.
 */
#include "router/redirect.h"

namespace rurevuru {

const QStringList& signInPaths()
{
    static const QStringList paths{QStringLiteral("/login"), QStringLiteral("/signup"),
                                   QStringLiteral("/forgot")};
    return paths;
}

const QStringList& publicPaths()
{
    static const QStringList paths =
        signInPaths() + QStringList{QStringLiteral("/apps"), QStringLiteral("/docs"),
                                    QStringLiteral("/pledge"), QStringLiteral("/terms"),
                                    QStringLiteral("/privacy")};
    return paths;
}

std::optional<QString> redirect(SessionStatus status, const QString& path)
{
    const bool isPublic = publicPaths().contains(path, Qt::CaseSensitive);
    if (status == SessionStatus::loading) {
        // "/login" is itself public, so the next step stays there. A sign-in page is also kept
        // while loading, since the move to "/" needs a signed-in session.
        return isPublic ? std::nullopt : std::optional<QString>(QStringLiteral("/login"));
    }
    const bool signedIn = status == SessionStatus::signedIn;
    if (!signedIn && !isPublic) {
        return QStringLiteral("/login");
    }
    // Tests only the sign-in paths, so a signed-in user can still open "/docs" or "/terms".
    if (signedIn && signInPaths().contains(path, Qt::CaseSensitive)) {
        return QStringLiteral("/");
    }
    // Reached only when signed in, because "/settings" is not public and the other states have
    // returned above.
    if (path == QStringLiteral("/settings")) {
        return QStringLiteral("/settings/account");
    }
    return std::nullopt;
}

RouteResult resolve(const Location& location, const RedirectStep& step)
{
    // Read back through the text form so a hand-built location is normalised like a typed one.
    Location current = Location::parse(location.toString());
    QStringList visited{current.toString()};
    for (int redirects = 0;; ++redirects) {
        const std::optional<QString> next = step(current);
        if (!next) {
            RouteResult result = match(current);
            result.redirectCount = redirects;
            return result;
        }
        current = Location::parse(*next);
        visited.append(current.toString());
        // Five redirects may still end in a match; the sixth stops here, as 5 + 1 > 5. This also
        // ends a loop between two locations. The error text then lists seven locations: the start
        // and six targets.
        if (redirects + 1 > kRedirectLimit) {
            RouteResult result;
            result.location = current;
            result.redirectCount = redirects + 1;
            result.errorText =
                QStringLiteral("redirect limit exceeded: ") + visited.join(QStringLiteral(" => "));
            return result;
        }
    }
}

RouteResult resolve(const Location& location, SessionStatus status)
{
    return resolve(location, [status](const Location& shown) { return redirect(status, shown.path); });
}

RouteResult resolve(const QString& location, SessionStatus status)
{
    return resolve(Location::parse(location), status);
}

QString initialLocation(const QString& platformDefault)
{
    if (platformDefault.isEmpty() || platformDefault == QStringLiteral("/")) {
        return QStringLiteral("/login");
    }
    return platformDefault;
}

} // namespace rurevuru
