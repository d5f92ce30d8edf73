#include "ui/route_page.h"

#include "state/router_state.h"
#include "state/state_container.h"

namespace rurevuru {

RoutePage::RoutePage(StateContainer& container, PageRoute route, QWidget* parent)
    : QWidget(parent), m_container(container), m_route(std::move(route))
{}

void RoutePage::setRoute(const PageParams& params, const Location& location)
{
    m_route = {params, location};
    routeChanged();
}

void RoutePage::go(const QString& location) const
{
    m_container.read(routerProvider).go(location);
}

} // namespace rurevuru

#include "moc_route_page.cpp"
