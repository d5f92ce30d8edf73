#pragma once

#include "router/auth_refresh.h"
#include "router/redirect.h"
#include "router/route_match.h"
#include "state/provider.h"
#include "state/state_value.h"

#include <QString>
#include <functional>

namespace rurevuru {

class StateContainer;

// The router: the location on screen and what the route table made of it. Screens change
// page only through go(); the whole location is replaced and the redirect runs first.
// It listens to the session: every session change increments authRefresh, which runs the
// redirect again for the location on screen. changed() is signalled after every
// navigation, also when the outcome is the same as before.
class RouterState final : public StateValue
{
    Q_OBJECT

public:
    // status: the session's status, read synchronously by the redirect.
    explicit RouterState(std::function<SessionStatus()> status,
                         const QString& startLocation = initialLocation());

    // Follows the session's value: each of its change signals increments authRefresh.
    void listenTo(StateValue& session);

    void go(const QString& location);
    // The redirect again for the location on screen.
    void refresh();

    const RouteResult& current() const { return m_current; }
    const Location& location() const { return m_current.location; }
    AuthRefresh& authRefresh() { return m_authRefresh; }
    int navigationCount() const { return m_navigations; }

private:
    void navigate(const Location& location);

    std::function<SessionStatus()> m_status;
    AuthRefresh m_authRefresh;
    RouteResult m_current;
    int m_navigations = 0;
    QMetaObject::Connection m_sessionConnection;
};

// The one router, made at its first read and never rebuilt.
extern const Provider<RouterState> routerProvider;

} // namespace rurevuru
