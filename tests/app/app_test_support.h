/*
 * Builds the world an app test runs in and takes it down in a safe order. SetUp replaces the
 * providers before anything reads them, a test may then choose the session status, and startRoot
 * makes the window and the root on the same container. Code under test runs on the fakes held
 * here, so a test drives it through those members.
 */
#pragma once

#include "app/rurevuru_app.h"
#include "data/session/session_token_store.h"
#include "state/platform.h"
#include "state/session_links.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_dev_log.h"
#include "support/fake_seams.h"
#include "support/fake_system_locale.h"
#include "support/fake_timer_source.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace rurevuru::test {

// A container on fake seams with a store in a temporary application-support folder, a
// server where nothing answers, and the session's status under the test's control.
class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        timers.moveAlong(clock);
        container = std::make_unique<StateContainer>();
        container->override(platformProvider, [this](StateContainer&) {
            return std::make_unique<Platform>(folder, clock, uuids, random, locale);
        });
        container->override(sessionSeamsProvider, [this](StateContainer&) {
            const QString dead = QStringLiteral("http://127.0.0.1:9");
            return std::make_unique<SessionSeams>(tokens, log, timers, SiteRoots{dead, dead});
        });
        container->override(sessionStatusProvider, [](StateContainer&) {
            return std::make_unique<Value<SessionStatus>>(SessionStatus::signedOut);
        });
    }

    // The root holds on to both the window and the container, so it goes first. Deletions it
    // leaves queued run in settle, while the container still stands. A test that never called
    // startRoot passes through, as resetting an empty pointer does nothing.
    void TearDown() override
    {
        root.reset();
        window.reset();
        settle();
        container->teardown();
    }

    void setSession(SessionStatus status) { container->read(sessionStatusProvider).set(status); }

    // The window with the root in it, shown.
    void startRoot(int width = 1100, int height = 700)
    {
        // To start a second root in one test, reset root and then window first: this assignment
        // destroys the old window at once.
        window = std::make_unique<QMainWindow>();
        window->resize(width, height);
        root = std::make_unique<RurevuruApp>(*container, *window);
        window->show();
        settle();
    }

    static void settle()
    {
        // processEvents alone leaves deferred deletions queued when no event loop is running, so
        // they are sent by hand. Three rounds let one event's follow-ups run too; longer work
        // needs a wait on its condition.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Members are destroyed from the last up, so the fakes and the folder outlast the container
    // built on them.
    TempAppSupportFolder folder;
    FakeClock clock;
    FakeUuidSource uuids;
    FakeRandomSource random;
    FakeSystemLocale locale;
    MemoryTokenStore tokens;
    FakeDevLog log;
    FakeTimerSource timers;
    std::unique_ptr<StateContainer> container;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<RurevuruApp> root;
};

} // namespace rurevuru::test
