#pragma once

#include "app/router_host.h"
#include "app/rurevuru_app.h"
#include "state/router_state.h"
#include "state/session_test_support.h"
#include "state/url_opener_provider.h"
#include "support/fake_url_opener.h"
#include "support/ui/screenshot.h"
#include "ui/route_page.h"

#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace rurevuru::test {

// The program's window on a real session against the fake server: the root with its
// theme and router, signed out unless a test signs in, the browser hand-over recorded.
class ScreenRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.started);
        overrideSeams();
    }

    void TearDown() override
    {
        root.reset();
        window.reset();
        pump();
        rig.stop();
    }

    // After rig.restart(), the container needs the opener again.
    void overrideSeams()
    {
        rig.container->override(urlOpenerProvider, [this](StateContainer&) {
            return std::make_unique<ObjectValue<UrlOpener>>(std::make_unique<ForwardingOpener>(opener));
        });
    }

    void start(int width = 1440, int height = 900, const QString& location = {})
    {
        window = std::make_unique<QMainWindow>();
        window->resize(width, height);
        root = std::make_unique<RurevuruApp>(*rig.container, *window);
        window->show();
        rig.restored();
        pump();
        if (!location.isEmpty())
            go(location);
    }

    RouterHost& host() const { return *root->routerHost(); }
    QString path() const { return host().router().location().path; }
    void go(const QString& location)
    {
        host().router().go(location);
        pump();
    }

    template <typename Page> Page* page() const { return qobject_cast<Page*>(host().currentPage()); }
    template <typename W> W* find(const QString& name) const { return window->findChild<W*>(name); }

    bool waitFor(const std::function<bool()>& done, int limitMs = 10000)
    {
        const bool ok = QTest::qWaitFor(done, limitMs);
        pump();
        return ok;
    }

    FakeUser addAlice() { return rig.server.service().addUser("alice@example.com", "alice", "secret pw"); }

    void signIn()
    {
        addAlice();
        ASSERT_TRUE(test::settle(rig.auth().logIn(QStringLiteral("alice"), QStringLiteral("secret pw"))));
        pump();
    }

    void shoot(const QString& name) { saveScreenshot(window.get(), name); }

    static void pump()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    SessionRig rig;
    FakeUrlOpener opener;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<RurevuruApp> root;

private:
    // The container owns its opener; this one hands every call to the test's recorder.
    class ForwardingOpener final : public UrlOpener
    {
    public:
        explicit ForwardingOpener(FakeUrlOpener& target) : m_target(target) {}
        bool open(const QUrl& url) override { return m_target.open(url); }

    private:
        FakeUrlOpener& m_target;
    };
};

} // namespace rurevuru::test
