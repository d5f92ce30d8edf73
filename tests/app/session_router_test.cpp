#include "app/app_window.h"
#include "app/router_host.h"
#include "data/json/json_util.h"
#include "features/shell/app_shell.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/pins_rail.h"
#include "features/shell/pins_timer_block.h"
#include "features/shell/top_bar.h"
#include "state/auth_controller.h"
#include "state/router_state.h"
#include "state/session_test_support.h"
#include "ui/route_page.h"

#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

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
    // The shell after the sign-in page is made over a few turns.
    EXPECT_TRUE(
        QTest::qWaitFor([&host] { return shownPage(*host) == QStringLiteral("DashboardScreen"); }, 5000));

    host->router().go(QStringLiteral("/campaigns"));
    ASSERT_TRUE(test::settle(rig.auth().logOut()));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownPath(*host), QStringLiteral("/login"));
    EXPECT_EQ(shownPage(*host), QStringLiteral("LoginScreen"));

    host.reset();
    rig.stop();
}

// With an account cached from an earlier start the window stays empty while the session is
// restored: the sign-in page is not built only to be dropped, whichever way the restore ends
// signed in. A session the server has ended brings the sign-in page; so does a restore that
// outlasts the wait.
TEST(SessionRouting, CachedAccountSkipsTheSignInPageWhileItsSessionIsRestored)
{
    enum class Ending { online, offline, expired, slow };
    struct Case
    {
        const char* name;
        Ending ending;
        bool signedIn;
        bool signInPageMade;
    };
    const Case cases[] = {
        {"server answers", Ending::online, true, false},
        {"server out of reach", Ending::offline, true, false},
        {"session ended by the server", Ending::expired, false, true},
        {"restore outlasts the wait", Ending::slow, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SessionRig rig;
        ASSERT_TRUE(rig.started);
        const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
        LocalUser cached;
        cached.uuid = alice.uuid;
        cached.email = alice.email;
        cached.username = QStringLiteral("alice");
        rig.setting(QStringLiteral("auth_user_json"), json::dumpCompactQ(cached.toJson()));
        rig.tokens.write(rig.server.service().issueToken(alice.uuid));
        if (c.ending == Ending::expired)
            rig.server.service().revokeAllTokens();
        rig.offline = c.ending == Ending::offline;
        rig.restart();

        QStringList made;
        auto host = std::make_unique<RouterHost>(*rig.container,
                                                 [&made](PageComponent component, StateContainer& container,
                                                         const PageRoute& route, QWidget* parent) {
                                                     made.append(componentName(component));
                                                     return createPage(component, container, route, parent);
                                                 });
        ASSERT_TRUE(rig.auth().isRestoring());
        EXPECT_EQ(host->currentPage(), nullptr);
        EXPECT_EQ(host->currentView()->objectName(), QStringLiteral("restoring-session"));
        if (c.ending == Ending::slow) {
            rig.timers.advance(std::chrono::milliseconds(RouterHost::kRestoreWaitMs));
            EXPECT_EQ(shownPage(*host), QStringLiteral("LoginScreen"));
        }

        rig.restored();
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.auth().isSignedIn(), c.signedIn);
        // The shell is made a part a turn before its first page is made.
        const QString expected =
            c.signedIn ? QStringLiteral("DashboardScreen") : QStringLiteral("LoginScreen");
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownPage(*host) == expected; }, 5000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownPage(*host), expected);
        EXPECT_EQ(made.contains(QStringLiteral("LoginScreen")), c.signInPageMade)
            << made.join(u',').toStdString();
        EXPECT_EQ(host->findChild<QWidget*>(QStringLiteral("restoring-session")), nullptr);

        host.reset();
        rig.stop();
    }
}

// After a restore the shell's lists are read and its parts made over many turns: signing out
// at any of them leaves the sign-in page, and the next sign-in makes the whole shell afresh.
TEST(SessionRouting, SigningOutWhileTheShellIsMadeInStepsLeavesNothingHalfMade)
{
    for (const int turns : {0, 2, 4, 6, 8, 10, 12, 14}) {
        SCOPED_TRACE(turns);
        test::SessionRig rig;
        ASSERT_TRUE(rig.started);
        const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
        LocalUser cached;
        cached.uuid = alice.uuid;
        cached.email = alice.email;
        cached.username = QStringLiteral("alice");
        rig.setting(QStringLiteral("auth_user_json"), json::dumpCompactQ(cached.toJson()));
        rig.tokens.write(rig.server.service().issueToken(alice.uuid));
        rig.restart();

        auto host = std::make_unique<RouterHost>(*rig.container);
        // As wide as the window starts: the wide frame, the one made a part a turn.
        host->resize(kStartWindowSize);
        rig.restored();
        for (int turn = 0; turn < turns; ++turn)
            QCoreApplication::processEvents();
        ASSERT_TRUE(test::settle(rig.auth().logOut()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownPage(*host) == QStringLiteral("LoginScreen"); }, 5000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(host->shell(), nullptr);

        ASSERT_TRUE(test::settle(rig.auth().logIn(QStringLiteral("a@example.com"), QStringLiteral("pw"))));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shownPage(*host) == QStringLiteral("DashboardScreen"); }, 10000));
        ASSERT_NE(host->shell(), nullptr);
        const DesktopShell* frame = host->shell()->desktopShell();
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(frame->banner(), nullptr);
        EXPECT_NE(frame->topBar(), nullptr);
        ASSERT_NE(frame->pinsRail(), nullptr);
        EXPECT_NE(frame->pinsRail()->findChild<PinsTimerBlock*>(), nullptr);

        host.reset();
        rig.stop();
    }
}

} // namespace
} // namespace rurevuru
