#pragma once

#include "data/store/app_database.h"
#include "data/session/session_token_store.h"
#include "data/store/sqlite_statement.h"
#include "state/platform.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_dev_log.h"
#include "support/fake_seams.h"
#include "support/fake_server.h"
#include "support/fake_system_locale.h"
#include "support/fake_timer_source.h"
#include "support/store_fixture.h"

#include <QCoreApplication>
#include <QFuture>
#include <QTest>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace rurevuru::test {

// Runs the event loop until the future has finished. The limit only guards against a hang:
// on a busy machine a sign-in against a server process takes seconds.
template <typename T> bool settle(const QFuture<T>& future, int limitMs = 120000)
{
    return QTest::qWaitFor([&future] { return future.isFinished(); }, limitMs);
}

// Everything a session needs, on fakes: the fake server with its in-memory service, a
// store in a temporary folder, a token store in memory, a developer log and timers that
// move only when told. The container can be replaced by a fresh one over the same store
// file, token store and server, as a restart of the program would.
class SessionRig
{
public:
    SessionRig()
    {
        started = server.start();
        remote.standard =
            RemoteTimeouts{std::chrono::seconds(3), std::chrono::seconds(5), std::chrono::seconds(5)};
        remote.catalog = remote.standard;
        restart();
    }
    ~SessionRig() { stop(); }

    void stop()
    {
        if (!container)
            return;
        container->teardown();
        container.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A fresh container over the same seams (the previous one is torn down first).
    void restart()
    {
        stop();
        container = std::make_unique<StateContainer>();
        container->override(platformProvider, [this](StateContainer&) {
            return std::make_unique<Platform>(folder, clock, uuids, random, systemLocale);
        });
        container->override(sessionSeamsProvider, [this](StateContainer&) {
            return std::make_unique<SessionSeams>(tokenStore ? *tokenStore : tokens, log, timers, siteRoots(),
                                                  remote);
        });
    }

    // New containers talk to a server process of the test's own. Its request limits only
    // guard against a hang: a busy machine takes seconds over a sign-in's password hash or a
    // push of megabytes, where the rig's usual limits are made for the fake server.
    void pointAt(const QString& root)
    {
        siteRoot = root;
        remote.standard =
            RemoteTimeouts{std::chrono::seconds(30), std::chrono::seconds(120), std::chrono::seconds(120)};
        remote.catalog = remote.standard;
    }

    SiteRoots siteRoots() const
    {
        if (offline)
            return SiteRoots{deadRoot, deadRoot};
        return siteRoot.isEmpty() ? server.siteRoots() : SiteRoots{siteRoot, siteRoot};
    }

    AppDatabase& db() { return container->read(databaseProvider).get(); }
    AuthController& auth() { return container->read(authProvider); }
    SyncController& sync() { return container->read(syncControllerProvider).get(); }

    // Reads the session and waits until its restore has ended.
    AuthController& restored()
    {
        AuthController& controller = auth();
        EXPECT_TRUE(QTest::qWaitFor([&controller] { return !controller.isRestoring(); }, 120000));
        return controller;
    }

    void setting(const QString& key, const QString& value) { db().setSetting(key, value); }
    QString setting(const QString& key) { return db().getSetting(key, QStringLiteral("<absent>")); }
    std::int64_t count(const char* sql) { return queryCount(db(), sql); }

    static std::int64_t queryCount(AppDatabase& store, const char* sql)
    {
        Statement statement(store.ready(), sql);
        return statement.step() ? statement.column(0).toInt() : -1;
    }

    FakeServer server;
    bool started = false;
    bool offline = false; // new containers talk to a port where nothing answers
    QString deadRoot = QStringLiteral("http://127.0.0.1:9");
    QString siteRoot; // when set, new containers talk to this server instead of the fake one
    RemoteOptions remote;

    TempAppSupportFolder folder;
    FakeClock clock;
    FakeUuidSource uuids;
    FakeRandomSource random;
    FakeSystemLocale systemLocale;
    MemoryTokenStore tokens;
    // When set (before a restart), new containers keep the session here instead of `tokens`.
    SessionTokenStore* tokenStore = nullptr;
    FakeDevLog log;
    FakeTimerSource timers;
    std::unique_ptr<StateContainer> container; // last: torn down before the seams go
};

} // namespace rurevuru::test
