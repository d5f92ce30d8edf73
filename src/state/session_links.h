#pragma once

#include "router/redirect.h"
#include "state/provider.h"
#include "state/value.h"

#include <functional>

namespace rurevuru {

class StateContainer;

// The session as the router sees it: loading, signed out or signed in. It follows the
// session (authProvider) and signals once for every change of it, so each session change
// is one run of the redirect. Tests may replace it with a plain value they set.
extern const Provider<Value<SessionStatus>> sessionStatusProvider;

// What the root runs when the window becomes active again: one connectivity check and
// one flush attempt, neither waited for.
struct ResumeActions
{
    std::function<void()> checkConnectivity;
    std::function<void()> flushWhenOnline;
};

// The actions on the container's connectivity and sync controllers, read when they run.
ResumeActions resumeActionsOf(StateContainer& container);

} // namespace rurevuru
