/*
 * Wires the session, the sync controller and the connectivity check to each other through the
 * container. The sync and connectivity recipes read what they borrow before they build their own
 * value, because values are torn down in reverse order of creation and borrowed references must
 * stay valid until then. These two refer to each other only in callbacks that run later, so
 * neither recipe reads the other and no creation cycle arises.
 */
#include "state/session_providers.h"

#include "data/backup/unsent_changes.h"
#include "data/session/session_token_store.h"
#include "data/store/futures.h"
#include "state/platform.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"

#include <memory>

namespace rurevuru {

const Provider<SessionSeams> sessionSeamsProvider("sessionSeamsProvider",
                                                  [](StateContainer&) { return SessionSeams::system(); });

const Provider<ObjectValue<CurrentSession>>
    currentSessionProvider("currentSessionProvider", [](StateContainer&) {
        return std::make_unique<ObjectValue<CurrentSession>>(std::make_unique<CurrentSession>());
    });

const Provider<ObjectValue<SyncController>>
    syncControllerProvider("syncControllerProvider", [](StateContainer& c) {
        AppDatabase& db = c.read(databaseProvider).get();
        const Platform& platform = c.read(platformProvider);
        const SessionSeams& seams = c.read(sessionSeamsProvider);
        c.read(apiEnvProvider); // made first, so that it outlives the controller
        CurrentSession& session = c.read(currentSessionProvider).get();

        SyncController::Sources sources;
        // Looked up at each call rather than captured as a value, so the controller gets the
        // server choice in force at that moment.
        sources.readApiEnv = [&c] { return c.read(apiEnvProvider).get(); };
        // The flush cannot wait for the credential storage: it takes the token the session
        // last read or wrote, which is "" before the restore has read it.
        SessionTokenStore* tokens = &seams.tokens();
        sources.readToken = [tokens] { return tokens->known(); };
        sources.readAccount = [&db] { return unsent_changes::signedInAccount(db); };
        sources.readSession = [&session] { return session.current(); };
        sources.siteRoots = seams.siteRoots();
        sources.remoteOptions = seams.remoteOptions();

        auto controller = std::make_unique<SyncController>(db, platform.folder(), std::move(sources),
                                                           seams.log(), seams.timers());
        SyncController* sync = controller.get();
        // Only a count that already exists is restarted; a bare read() would create it as soon as
        // a row is queued.
        sync->onOutboxQueued = [&c] {
            if (c.contains(pendingSyncCountProvider))
                c.read(pendingSyncCountProvider).restart();
        };
        sync->onOnlineChanged = [&c](bool online) {
            c.read(connectivityProvider).controller().setOnline(online);
        };
        // The list is copied, extended and set whole, so notices still waiting keep their order:
        // with [a] waiting, b gives [a, b].
        sync->onNotice = [&c](const SyncNotice& notice) {
            Value<QList<SyncNotice>>& notices = c.read(syncNoticesProvider);
            QList<SyncNotice> waiting = notices.get();
            waiting << notice;
            notices.set(std::move(waiting));
        };

        auto value = std::make_unique<ObjectValue<SyncController>>(std::move(controller));
        // The callbacks are cleared before dispose(), so nothing it sets off can read the
        // container through them, which could create values anew during teardown. The raw pointer
        // still holds here, since disposers run before the value is deleted.
        value->onDispose([sync] {
            sync->onOutboxQueued = nullptr;
            sync->onOnlineChanged = nullptr;
            sync->onNotice = nullptr;
            sync->dispose();
        });
        return value;
    });

const Provider<Value<QList<SyncNotice>>> syncNoticesProvider("syncNoticesProvider", [](StateContainer&) {
    return std::make_unique<Value<QList<SyncNotice>>>(QList<SyncNotice>());
});

const Provider<ConnectivityValue> connectivityProvider("connectivityProvider", [](StateContainer& c) {
    const SessionSeams& seams = c.read(sessionSeamsProvider);
    // The result is unused: this read only makes the server choice before the controller whose
    // source reads it, so that it is torn down after.
    c.read(apiEnvProvider);
    ConnectivityController::Sources sources;
    sources.readApiEnv = [&c] { return c.read(apiEnvProvider).get(); };
    sources.siteRoots = seams.siteRoots();
    sources.remoteOptions = seams.remoteOptions();
    auto value = std::make_unique<ConnectivityValue>(
        std::make_unique<ConnectivityController>(sources, seams.timers()));
    ConnectivityController* controller = &value->controller();
    // Changes made while the server was out of reach go as soon as it answers again, not
    // with the next edit. A flush that itself brought the flag back finds nothing new to do.
    QObject::connect(controller, &ConnectivityController::onlineChanged, controller, [&c](bool online) {
        // The contains() test keeps a connectivity change from creating the sync controller; while
        // there is none, nothing is flushed.
        if (online && c.contains(syncControllerProvider))
            c.read(syncControllerProvider).get().flushWhenOnline();
    });
    value->onDispose([controller] { controller->dispose(); });
    return value;
});

const Provider<AuthController> authProvider("authProvider", [](StateContainer& c) {
    return std::make_unique<AuthController>(c);
});

const Provider<FutureValue<QString>> authTokenProvider("authTokenProvider", [](StateContainer& c) {
    return std::make_unique<FutureValue<QString>>(c, [](Dependencies& deps, Sink<QString> sink) {
        // This is the one watched dependency, so a session change runs the recipe again; the seams
        // and the store are merely read.
        deps.watch(authProvider);
        StateContainer& container = deps.container();
        SessionTokenStore& tokens = container.read(sessionSeamsProvider).tokens();
        AppDatabase& db = container.read(databaseProvider).get();
        // A failed read is delivered as an empty token, so watchers see the same as when there is
        // no token, not an error.
        futures::whenSettled(
            readSessionToken(tokens, db), &tokens, [sink](const QString& token) { sink.data(token); },
            [sink](const std::exception_ptr&) { sink.data(QString()); });
    });
});

const Provider<AppUpdateController> appUpdateProvider("appUpdateProvider", [](StateContainer& c) {
    return std::make_unique<AppUpdateController>(c);
});

} // namespace rurevuru
