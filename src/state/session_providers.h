#pragma once

#include "data/session/current_session.h"
#include "data/sync/sync_controller.h"
#include "state/app_update_controller.h"
#include "state/auth_controller.h"
#include "state/connectivity_value.h"
#include "state/future_value.h"
#include "state/object_value.h"
#include "state/provider.h"
#include "state/session_seams.h"
#include "state/value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rurevuru {

// The seams of the session and of sync (see SessionSeams).
extern const Provider<SessionSeams> sessionSeamsProvider;

// The signed-in session as its requests see it: the session controller ends it, and the
// flushes and pulls started for it stop writing then.
extern const Provider<ObjectValue<CurrentSession>> currentSessionProvider;

// The one sync controller. While it exists it owns the store's outbox hook: every queued
// row restarts the 800 ms wait and makes the pending count read again.
extern const Provider<ObjectValue<SyncController>> syncControllerProvider;
// What sync has to tell the user (a change that cannot be synced, what the server refused),
// waiting to be shown: the shell shows each and empties the list.
extern const Provider<Value<QList<SyncNotice>>> syncNoticesProvider;
// The online flag, pinged every 15 seconds and told of every flush's ping.
extern const Provider<ConnectivityValue> connectivityProvider;

// The session: loading while restored, then the signed-in account or none.
extern const Provider<AuthController> authProvider;
// The session token, "" when there is none; read again after every change of the session.
extern const Provider<FutureValue<QString>> authTokenProvider;

// A newer version on offer, or none; checked on first read and on every change of the
// server choice and of the session.
extern const Provider<AppUpdateController> appUpdateProvider;

} // namespace rurevuru
