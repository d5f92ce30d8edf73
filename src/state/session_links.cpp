/*
 * Turns the account session into the three-way status that the router's redirect reads, and builds
 * the two actions run on resume. The status is worked out once at creation and again at each
 * signal of the auth controller. The resume actions look up their controllers only when called,
 * inside a guard that logs a std::exception instead of passing it on.
 */
#include "state/session_links.h"

#include "state/session_providers.h"
#include "state/state_container.h"

#include <QDebug>
#include <exception>

namespace rurevuru {

namespace {

SessionStatus statusOf(const AuthController& auth)
{
    // Loading is tested first, so a session still being restored is not reported as signed out.
    if (auth.state().isLoading())
        return SessionStatus::loading;
    return auth.isSignedIn() ? SessionStatus::signedIn : SessionStatus::signedOut;
}

// Runs from the window's activation: nothing may escape into the event loop.
void runGuarded(const char* what, const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        qWarning() << what << "failed:" << e.what();
    }
}

} // namespace

const Provider<Value<SessionStatus>>
    sessionStatusProvider("sessionStatusProvider", [](StateContainer& container) {
        AuthController& auth = container.read(authProvider);
        auto status = std::make_unique<Value<SessionStatus>>(statusOf(auth));
        Value<SessionStatus>* value = status.get();
        // The status value is the connection's context, so the link ends with it; auth was read
        // before it was made and is torn down later.
        QObject::connect(&auth, &StateValue::changed, value, [value, &auth] { value->set(statusOf(auth)); });
        return status;
    });

ResumeActions resumeActionsOf(StateContainer& container)
{
    return ResumeActions{[&container] {
                             runGuarded("Connectivity check", [&container] {
                                 container.read(connectivityProvider).controller().check();
                             });
                         },
                         [&container] {
                             runGuarded("Flush", [&container] {
                                 container.read(syncControllerProvider).get().flushWhenOnline();
                             });
                         }};
}

} // namespace rurevuru
