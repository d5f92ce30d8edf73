#include "ui/route_page.h"

#include "state/router_state.h"
#include "state/state_container.h"

namespace rurevuru {

RoutePage::RoutePage(StateContainer& container, QWidget* parent) : QWidget(parent), m_container(container) {}

void RoutePage::setRoute(const PageParams& params, const Location& location)
{
    m_params = params;
    m_location = location;
    routeChanged();
}

void RoutePage::go(const QString& location) const
{
    m_container.read(routerProvider).go(location);
}

} // namespace rurevuru

#include "moc_route_page.cpp"
