/*
 * Resolves each location through the route table and the redirect and keeps the outcome as the
 * current page. A session change goes through m_authRefresh to refresh(), which meets go() in
 * navigate(), so both take the same path and end in changed(). The constructor resolves the start
 * location itself, so that one counts no navigation and signals nothing.
 */
#include "state/router_state.h"

#include "state/session_links.h"
#include "state/state_container.h"

namespace rurevuru {

const Provider<RouterState> routerProvider("routerProvider", [](StateContainer& container) {
    auto& session = container.read(sessionStatusProvider);
    auto router = std::make_unique<RouterState>([&session] { return session.get(); });
    router->listenTo(session);
    return router;
});

RouterState::RouterState(std::function<SessionStatus()> status, const QString& startLocation)
    : m_status(std::move(status))
{
    connect(&m_authRefresh, &AuthRefresh::changed, this, [this] { refresh(); });
    m_current = resolve(Location::parse(startLocation),
                        [this](const Location& shown) { return redirect(m_status(), shown.path); });
}

void RouterState::listenTo(StateValue& session)
{
    disconnect(m_sessionConnection);
    m_sessionConnection =
        connect(&session, &StateValue::changed, this, [this] { m_authRefresh.increment(); });
}

void RouterState::go(const QString& location)
{
    navigate(Location::parse(location));
}

void RouterState::refresh()
{
    // The argument refers into m_current, which navigate() overwrites, so navigate() may use it
    // only until that assignment.
    navigate(m_current.location);
}

void RouterState::navigate(const Location& location)
{
    m_current = resolve(location, [this](const Location& shown) { return redirect(m_status(), shown.path); });
    ++m_navigations;
    emit changed();
}

} // namespace rurevuru

#include "moc_router_state.cpp"
