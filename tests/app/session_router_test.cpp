#include "app/router_host.h"
#include "state/router_state.h"
#include "state/session_test_support.h"
#include "ui/route_page.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

QString shownPath(const RouterHost& host)
{
    return host.router().location().path;
}

QString shownPage(const RouterHost& host)
{
    return host.currentPage() != nullptr ? host.currentPage()->objectName() : QString();
}

// The router follows the real session: the sign-in page while a stored session is being
// restored, the dashboard once it is, the sign-in page again after signing out.
TEST(SessionRouting, StoredSessionShowsSignInUntilTheRestoreEndsThenTheDashboard)
{
    test::SessionRig rig;
    ASSERT_TRUE(rig.started);
    const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
    rig.tokens.write(rig.server.service().issueToken(alice.uuid));
    rig.restart();

    auto host = std::make_unique<RouterHost>(*rig.container);
    EXPECT_EQ(shownPath(*host), QStringLiteral("/login"));
    EXPECT_EQ(shownPage(*host), QStringLiteral("LoginScreen"));
    ASSERT_TRUE(rig.auth().state().isLoading());

    rig.restored();
    ASSERT_TRUE(rig.auth().isSignedIn());
    EXPECT_GE(host->router().authRefresh().value(), 1);
    EXPECT_EQ(shownPath(*host), QStringLiteral("/"));
    EXPECT_EQ(shownPage(*host), QStringLiteral("DashboardScreen"));

    host->router().go(QStringLiteral("/campaigns"));
    ASSERT_TRUE(test::settle(rig.auth().logOut()));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownPath(*host), QStringLiteral("/login"));
    EXPECT_EQ(shownPage(*host), QStringLiteral("LoginScreen"));

    host.reset();
    rig.stop();
}

} // namespace
} // namespace rurevuru
