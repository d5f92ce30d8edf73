/*
 * Keeps the offer of a newer version in step with the server. Changes of the server choice or the
 * session and each account pull lead to check(), which sends one request at a time and turns the
 * reply into an offer, taking the stored dismissed version into account. dismiss() writes that
 * version, so later checks can compare against it. The m_checking flag is what keeps requests from
 * overlapping, so each way out of a check has to clear it.
 */
#include "state/app_update_controller.h"

#include "data/json/json_util.h"
#include "data/remote/remote_api.h"
#include "data/store/futures.h"
#include "data/store/store_settings.h"
#include "state/auth_controller.h"
#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"

#include <QPromise>
#include <memory>

namespace rurevuru {

const QString AppUpdateController::dismissedKey = QStringLiteral("update_dismissed_version");

AppUpdateController::AppUpdateController(StateContainer& container) : m_container(container)
{
    container.read(databaseProvider);
    container.read(sessionSeamsProvider);
    connect(&container.read(apiEnvProvider), &StateValue::changed, this, [this] { check(); });
    AuthController& auth = container.read(authProvider);
    connect(&auth, &StateValue::changed, this, [this] { check(); });
    // A pull that brings the account unchanged repaints nothing, yet the version is asked
    // again with each pull: a program left open hears of a new one.
    connect(&auth, &AuthController::accountPulled, this, [this] { check(); });
    check();
}

void AppUpdateController::dismiss()
{
    if (!get())
        return;
    // Written before the value is cleared: set() destroys the version being stored, and a throw
    // here must leave the offer standing.
    storeSetting(m_container.read(databaseProvider).get(), dismissedKey, get()->version);
    set(std::nullopt);
}

QFuture<void> AppUpdateController::check()
{
    if (m_checking)
        return futures::done();
    m_checking = true;
    ApiEnv env = ApiEnv::production;
    QFuture<Json> reply;
    const SessionSeams& seams = m_container.read(sessionSeamsProvider);
    try {
        env = m_container.read(apiEnvProvider).get();
        reply = RemoteApi::forEnv(env, QString(), seams.siteRoots(), seams.remoteOptions()).clientVersion();
    } catch (...) {
        // No callback will run for a request that never started, so the flag is cleared here;
        // otherwise every later check would be dropped.
        m_checking = false;
        return futures::done();
    }
    // Shared because QPromise can only be moved, while both callbacks below need it.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> result = promise->future();
    // Taken now, so the reply is read against the server that was asked even if the choice changes
    // meanwhile.
    const QString siteRoot = seams.siteRoots().of(env);
    futures::whenSettled(
        reply, this,
        [this, promise, siteRoot](const Json& answer) {
            try {
                // Read when the reply arrives, so a dismissal made during the request still
                // counts.
                const QString dismissed =
                    storedSetting(m_container.read(databaseProvider).get(), dismissedKey, QString());
                set(AppUpdateInfo::fromReply(answer, siteRoot, dismissed));
            } catch (...) {
                // A store that cannot be read leaves the offer as it was.
            }
            // Cleared before the promise finishes, so whoever waits on it can start another check
            // at once.
            m_checking = false;
            promise->finish();
        },
        [this, promise](const std::exception_ptr&) {
            m_checking = false;
            promise->finish();
        });
    return result;
}

} // namespace rurevuru
