#include "app/router_host.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/login_screen.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/shell/app_sidebar.h"
#include "features/shell/pins_rail.h"
#include "features/shell/top_bar.h"
#include "features/shell/update_banner.h"
#include "state/auth_controller.h"
#include "state/router_state.h"
#include "state/session_test_support.h"
#include "ui/route_page.h"

#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace rurevuru {
namespace {

QString shownPage(const RouterHost& host)
{
    return host.currentPage() != nullptr ? host.currentPage()->objectName() : QString();
}

// A window on a fresh store, at the sign-in page, with an account on the server.
std::unique_ptr<RouterHost> atSignIn(test::SessionRig& rig)
{
    rig.server.service().addUser("gm@example.com", "gamemaster", "pw");
    auto host = std::make_unique<RouterHost>(*rig.container);
    host->resize(1200, 800);
    host->show();
    rig.restored();
    QCoreApplication::processEvents();
    return host;
}

void signIn(LoginScreen& login)
{
    login.loginField()->setText(QStringLiteral("gamemaster"));
    login.passwordField()->setText(QStringLiteral("pw"));
    QTest::mouseClick(login.loginButton(), Qt::LeftButton);
}

// From a fresh store to the dashboard through the sign-in page, then two more starts:
// one that restores the session from the server, one with the server gone that starts
// offline as the cached account; neither shows the sign-in page while it restores.
TEST(SessionStarts, SignInOnceThenRestoreThenStartOfflineAsTheCachedAccount)
{
    test::SessionRig rig;
    ASSERT_TRUE(rig.started);
    auto host = atSignIn(rig);
    auto* login = qobject_cast<LoginScreen*>(host->currentPage());
    ASSERT_NE(login, nullptr);
    signIn(*login);
    ASSERT_TRUE(
        QTest::qWaitFor([&host] { return host->router().location().path == QStringLiteral("/"); }, 10000));
    host.reset();

    for (const bool offline : {false, true}) {
        rig.offline = offline;
        rig.restart();
        host = std::make_unique<RouterHost>(*rig.container);
        host->show();
        // The cached account's restore shows no sign-in page, only an empty window.
        EXPECT_EQ(shownPage(*host), QString()) << "while restoring";
        EXPECT_EQ(host->currentView()->objectName(), QStringLiteral("restoring-session"));
        rig.restored();
        QCoreApplication::processEvents();
        ASSERT_TRUE(rig.auth().isSignedIn()) << offline;
        EXPECT_EQ(rig.auth().user()->username, QStringLiteral("gamemaster"));
        EXPECT_EQ(host->router().location().path, QStringLiteral("/")) << offline;
        // The shell's lists are read, the shell made and styled, the dashboard made and
        // styled and the frame drawn out of sight in turns of their own before the dashboard
        // shows.
        EXPECT_TRUE(QTest::qWaitFor([&host] { return shownPage(*host) == QStringLiteral("DashboardScreen"); },
                                    5000))
            << offline;
        host.reset();
    }
    rig.stop();
}

// The turn that applies a sign-in's first pull holds only that: the shell's lists are read,
// the shell made and styled, and the dashboard made in turns after it, the sign-in page
// showing until then.
TEST(SessionStarts, ASignInMakesTheShellAndTheDashboardInTurnsAfterThePullsApply)
{
    test::SessionRig rig;
    ASSERT_TRUE(rig.started);
    auto host = atSignIn(rig);
    auto* login = qobject_cast<LoginScreen*>(host->currentPage());
    ASSERT_NE(login, nullptr);

    // Counts the event loop's passes from the pull's apply on, noting the pass in which the
    // shell, then the dashboard, is first there.
    int pass = 0;
    int pulled = -1;
    int shell = -1;
    int dashboard = -1;
    bool loginShownMeanwhile = true;
    std::function<void()> tick = [&] {
        ++pass;
        if (shell < 0 && host->shell() != nullptr)
            shell = pass;
        if (shell < 0 && host->currentPage() != login)
            loginShownMeanwhile = false;
        if (dashboard < 0 && shownPage(*host) == QStringLiteral("DashboardScreen"))
            dashboard = pass;
        if (dashboard < 0)
            QTimer::singleShot(0, host.get(), tick);
    };
    QObject::connect(&rig.auth(), &AuthController::accountPulled, host.get(), [&] {
        if (pulled >= 0)
            return;
        pulled = pass;
        QTimer::singleShot(0, host.get(), tick);
    });
    signIn(*login);
    ASSERT_TRUE(QTest::qWaitFor([&dashboard] { return dashboard >= 0; }, 10000));
    // Two passes at least for the lists, one to make the shell, one to style it, one to
    // make the dashboard and one to style it.
    EXPECT_GE(shell - pulled, 3);
    EXPECT_GE(dashboard - shell, 3);
    EXPECT_TRUE(loginShownMeanwhile);
    EXPECT_EQ(host->router().location().path, QStringLiteral("/"));
    host.reset();
    rig.stop();
}

// Watches a start's event-loop passes until the dashboard shows: the pass in which each of
// the shell's parts and the dashboard was first there, and whether it was styled by then.
class StartPasses
{
public:
    explicit StartPasses(RouterHost& host) : m_host(host)
    {
        QTimer::singleShot(0, &host, [this] { tick(); });
    }

    bool done() const { return m_done; }
    // The parts that came in the same pass as another.
    QStringList sharedPasses() const
    {
        QStringList shared;
        for (const auto& [name, pass] : m_firstPass) {
            for (const auto& [other, otherPass] : m_firstPass) {
                if (name < other && pass == otherPass)
                    shared.append(name + QStringLiteral(" with ") + other);
            }
        }
        return shared;
    }
    QStringList unstyledWhenMade() const { return m_unstyled; }
    int passOf(const QString& part) const { return m_firstPass.count(part) ? m_firstPass.at(part) : -1; }

private:
    void tick()
    {
        ++m_pass;
        note(QStringLiteral("sidebar"), m_host.findChild<AppSidebar*>(), true);
        note(QStringLiteral("update banner"), m_host.findChild<UpdateBanner*>(), true);
        note(QStringLiteral("top bar"), m_host.findChild<TopBar*>(), true);
        note(QStringLiteral("pins rail"), m_host.findChild<PinsRail*>(), true);
        // The first page is made out of sight and styled in the pass after.
        note(QStringLiteral("dashboard"), m_host.findChild<DashboardScreen*>(), false);
        m_done = shownPage(m_host) == QStringLiteral("DashboardScreen");
        if (!m_done)
            QTimer::singleShot(0, &m_host, [this] { tick(); });
    }

    void note(const QString& part, const QWidget* widget, bool styledAsMade)
    {
        if (widget == nullptr || m_firstPass.count(part))
            return;
        m_firstPass[part] = m_pass;
        if (styledAsMade && !widget->testAttribute(Qt::WA_WState_Polished))
            m_unstyled.append(part);
    }

    RouterHost& m_host;
    int m_pass = 0;
    bool m_done = false;
    std::map<QString, int> m_firstPass;
    QStringList m_unstyled;
};

// At a sign-in and at a start on the cached account, no turn makes more than one of the
// shell's parts (the frame with its sidebar, the banners, the top bar, the pins rail) or the
// dashboard, and each part of the shell is styled in the turn that makes it rather than
// beside the next part in the turn after.
TEST(SessionStarts, EachTurnMakesOneOfTheShellsPartsAndStylesIt)
{
    test::SessionRig rig;
    ASSERT_TRUE(rig.started);
    auto host = atSignIn(rig);
    auto* login = qobject_cast<LoginScreen*>(host->currentPage());
    ASSERT_NE(login, nullptr);
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached start" : "sign-in");
        std::unique_ptr<StartPasses> passes;
        if (cached) {
            host.reset();
            rig.restart();
            host = std::make_unique<RouterHost>(*rig.container);
            host->resize(1200, 800);
            host->show();
            passes = std::make_unique<StartPasses>(*host);
            rig.restored();
        } else {
            passes = std::make_unique<StartPasses>(*host);
            signIn(*login);
        }
        ASSERT_TRUE(QTest::qWaitFor([&passes] { return passes->done(); }, 10000));
        EXPECT_EQ(passes->sharedPasses().join(u',').toStdString(), "");
        EXPECT_EQ(passes->unstyledWhenMade().join(u',').toStdString(), "");
        EXPECT_LT(passes->passOf(QStringLiteral("sidebar")), passes->passOf(QStringLiteral("top bar")));
        EXPECT_LT(passes->passOf(QStringLiteral("pins rail")), passes->passOf(QStringLiteral("dashboard")));
    }
    host.reset();
    rig.stop();
}

} // namespace
} // namespace rurevuru
