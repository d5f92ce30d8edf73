/*
 * Checks the rules that send a visitor elsewhere depending on the session state, and how such
 * steps are chained until a location stays. redirect() answers for a single path; resolve()
 * repeats the step, counts the jumps and matches the final location to a stack of pages. The step
 * can also be passed in as a function, which the limit test uses to build chains of a chosen
 * length. AuthRefresh, a counter that signals each new value, is tested on its own at the end.
 */
#include "router/auth_refresh.h"
#include "router/redirect.h"
#include "support/test_helpers.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace rurevuru;

namespace {

using rurevuru::test::q;

// Used only in failure messages. The switch has no default, so a compiler that warns about
// unhandled enum values can point here when a state is added.
const char* statusName(SessionStatus status)
{
    switch (status) {
    case SessionStatus::loading:
        return "loading";
    case SessionStatus::signedOut:
        return "signedOut";
    case SessionStatus::signedIn:
        return "signedIn";
    }
    return "?";
}

} // namespace

TEST(Redirect, FollowsTheSessionStateTable)
{
    using S = SessionStatus;
    struct Case
    {
        S status;
        const char* path;
        const char* to; // nullptr = stays
    };
    // While loading or signed out, the sign-in and public paths stay and the others go to /login,
    // even an unknown one such as "/nowhere". Once signed in, the sign-in paths lead to "/" and
    // the bare "/settings" gains a section. An unknown path then stays, so that matching can
    // report it.
    const Case cases[] = {
        {S::loading, "/login", nullptr},
        {S::loading, "/signup", nullptr},
        {S::loading, "/forgot", nullptr},
        {S::loading, "/apps", nullptr},
        {S::loading, "/docs", nullptr},
        {S::loading, "/pledge", nullptr},
        {S::loading, "/terms", nullptr},
        {S::loading, "/privacy", nullptr},
        {S::loading, "/", "/login"},
        {S::loading, "/help", "/login"},
        {S::loading, "/settings", "/login"},
        {S::loading, "/nowhere", "/login"},
        {S::signedOut, "/login", nullptr},
        {S::signedOut, "/docs", nullptr},
        {S::signedOut, "/privacy", nullptr},
        {S::signedOut, "/help", "/login"},
        {S::signedOut, "/games", "/login"},
        {S::signedOut, "/settings", "/login"},
        {S::signedOut, "/", "/login"},
        {S::signedOut, "/characters/c1", "/login"},
        {S::signedIn, "/login", "/"},
        {S::signedIn, "/signup", "/"},
        {S::signedIn, "/forgot", "/"},
        {S::signedIn, "/settings", "/settings/account"},
        {S::signedIn, "/settings/password", nullptr},
        {S::signedIn, "/docs", nullptr},
        {S::signedIn, "/", nullptr},
        {S::signedIn, "/games", nullptr},
        {S::signedIn, "/nowhere", nullptr},
        // Compared exactly: a differently cased path is not a public or sign-in path.
        {S::signedOut, "/DOCS", "/login"},
        {S::signedIn, "/Login", nullptr},
        {S::signedIn, "/Settings", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> to = redirect(c.status, q(c.path));
        // A null entry becomes nullopt, not an empty string, because redirect() reports "stay" by
        // returning no value.
        const std::optional<QString> expected = c.to ? std::optional<QString>(q(c.to)) : std::nullopt;
        EXPECT_EQ(to, expected) << statusName(c.status) << " " << c.path;
    }
}

TEST(Resolve, ShowsWhereTheRedirectLeads)
{
    using S = SessionStatus;
    struct Case
    {
        S status;
        const char* asked;
        const char* shown;
        const char* top; // component of the top page, nullptr = error page
        int redirects;
    };
    // A redirect drops the query: "/settings?tab=2" ends at plain "/settings/account". Trailing
    // slashes are trimmed while parsing, so "/docs/" shows "/docs" with 0 redirects, and
    // "/settings/" still equals "/settings" and is redirected once. An unknown path reaches the
    // error page only when signed in; signed out it goes to /login before matching.
    const Case cases[] = {
        {S::loading, "/login", "/login", "LoginScreen", 0},
        {S::loading, "/characters/c1", "/login", "LoginScreen", 1},
        {S::signedOut, "/docs", "/docs", "DocsScreen", 0},
        {S::signedOut, "/help", "/login", "LoginScreen", 1},
        {S::signedOut, "/games/trivia", "/login", "LoginScreen", 1},
        {S::signedOut, "/settings?x=1", "/login", "LoginScreen", 1},
        {S::signedOut, "/nowhere/at/all", "/login", "LoginScreen", 1},
        {S::signedIn, "/signup", "/", "DashboardScreen", 1},
        {S::signedIn, "/login", "/", "DashboardScreen", 1},
        {S::signedIn, "/settings", "/settings/account", "SettingsScreen", 1},
        {S::signedIn, "/settings?tab=2", "/settings/account", "SettingsScreen", 1},
        {S::signedIn, "/settings/", "/settings/account", "SettingsScreen", 1},
        {S::signedIn, "/settings/password", "/settings/password", "SettingsScreen", 0},
        {S::signedIn, "/docs/", "/docs", "DocsScreen", 0},
        {S::signedIn, "/characters/c1/extra", "/characters/c1/extra", nullptr, 0},
    };
    for (const Case& c : cases) {
        const RouteResult result = resolve(q(c.asked), c.status);
        EXPECT_EQ(result.location.toString(), q(c.shown)) << statusName(c.status) << " " << c.asked;
        EXPECT_EQ(result.redirectCount, c.redirects) << statusName(c.status) << " " << c.asked;
        if (c.top) {
            // last() needs a non-empty list, so this check has to end the test first.
            ASSERT_FALSE(result.pages.isEmpty()) << c.asked;
            EXPECT_EQ(componentName(result.pages.last().component), q(c.top)) << c.asked;
        } else {
            // Comparing with the text as asked works because the error row is neither redirected
            // nor altered by parsing.
            EXPECT_EQ(result.errorText, q("no routes for location: ") + q(c.asked));
        }
    }
    // The section comes from the redirect target, since the location asked for names none.
    EXPECT_EQ(resolve(q("/settings"), S::signedIn).pages.last().params.section, q("account"));
}

TEST(Resolve, AllowsFiveSuccessiveRedirectsAndNoMore)
{
    // A step that sends /hop/N to /hop/N+1 until `last`, then stays.
    auto chain = [](int last) {
        // `last` is captured by value because the returned function is still used after chain()
        // has returned and its parameter is gone.
        return [last](const Location& location) -> std::optional<QString> {
            const QStringList segments = location.segments();
            const int n = segments.size() == 2 ? segments[1].toInt() : 0;
            if (segments.value(0) == q("hop") && n < last) {
                return q("/hop/%1").arg(n + 1);
            }
            // Reached once n is no longer below `last`. This adds one jump out of /hop, so
            // chain(last) started at /hop/0 makes last + 1 redirects; /games/N then stays.
            if (segments.value(0) == q("hop")) {
                return q("/games/%1").arg(n);
            }
            return std::nullopt;
        };
    };
    // Four jumps lead from /hop/0 to /hop/4 and the fifth to /games/4, which is exactly the limit.
    const RouteResult five = resolve(Location::parse(q("/hop/0")), chain(4));
    EXPECT_FALSE(five.isError()) << five.errorText.toStdString();
    EXPECT_EQ(five.redirectCount, 5);
    EXPECT_EQ(five.location.path, q("/games/4"));

    // One hop more makes six jumps, so the result is an error without pages, and its text starts
    // with the trail of locations from the first one on.
    const RouteResult six = resolve(Location::parse(q("/hop/0")), chain(5));
    EXPECT_TRUE(six.isError());
    EXPECT_TRUE(six.pages.isEmpty());
    EXPECT_FALSE(six.insideShell());
    EXPECT_TRUE(six.errorText.startsWith(q("redirect limit exceeded: /hop/0 => /hop/1")))
        << six.errorText.toStdString();

    // The two paths point at each other, so only the limit can end this chain.
    const RouteResult loop = resolve(Location::parse(q("/a")), [](const Location& location) {
        return std::optional<QString>(location.path == q("/a") ? q("/b") : q("/a"));
    });
    EXPECT_TRUE(loop.isError());
    // The count includes the jump that broke the limit.
    EXPECT_EQ(loop.redirectCount, kRedirectLimit + 1);
}

TEST(Resolve, StartsAtLoginUntilTheRestoreEnds)
{
    EXPECT_EQ(initialLocation(), q("/login"));
    // Asking for "/" is treated like asking for nothing, while another location such as "/docs" is
    // kept.
    EXPECT_EQ(initialLocation(q("/")), q("/login"));
    EXPECT_EQ(initialLocation(q("/docs")), q("/docs"));

    // The same first location suits each outcome: it stays at /login while loading or signed out,
    // and moves to "/" once the session turns out to be signed in.
    const QString first = initialLocation();
    EXPECT_EQ(resolve(first, SessionStatus::loading).location.path, q("/login"));
    EXPECT_EQ(resolve(first, SessionStatus::signedIn).location.path, q("/"));
    EXPECT_EQ(resolve(first, SessionStatus::signedOut).location.path, q("/login"));
}

TEST(AuthRefresh, CountsAndSignalsEachIncrement)
{
    AuthRefresh refresh;
    // The spy records only signals sent after it is created, so it has to exist before the first
    // increment.
    QSignalSpy spy(&refresh, &AuthRefresh::changed);
    EXPECT_EQ(refresh.value(), 0);
    refresh.increment();
    refresh.increment();
    EXPECT_EQ(refresh.value(), 2);
    ASSERT_EQ(spy.count(), 2);
    // The signal carries the value after the increment, so the second one reports 2.
    EXPECT_EQ(spy.at(1).at(0).toInt(), 2);
}
