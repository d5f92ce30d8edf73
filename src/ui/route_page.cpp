/*
 * Holds a page's route and forwards its render requests and queries to a RenderScheduler, which
 * decides when to call back into render() or renderBeneath().
 */
#include "ui/route_page.h"

#include "state/router_state.h"
#include "state/state_container.h"
#include "ui/render_scheduler.h"

namespace rurevuru {

// The scheduler is a QObject child of the page, so it goes with the page whose pointer its
// callbacks capture.
RoutePage::RoutePage(StateContainer& container, PageRoute route, QWidget* parent)
    : QWidget(parent), m_container(container), m_route(std::move(route)),
      m_renders(new RenderScheduler(
          this, [this] { render(); }, [this] { renderBeneath(); }))
{}

RoutePage::~RoutePage() = default;

bool RoutePage::renderPending() const
{
    return m_renders->isPending();
}

bool RoutePage::renderWaits() const
{
    return m_renders->isDeferred();
}

bool RoutePage::beneathAnotherPage() const
{
    return m_renders->beneathAnotherPage();
}

void RoutePage::requestRender()
{
    m_renders->request();
}

void RoutePage::renderNow()
{
    m_renders->renderNow();
}

void RoutePage::renderAhead()
{
    m_renders->renderAhead();
}

void RoutePage::renderWhenShown()
{
    m_renders->renderOnShow();
}

void RoutePage::setRoute(const PageParams& params, const Location& location)
{
    // No render follows by itself: a page whose drawing depends on the route asks for one in
    // routeChanged().
    m_route = {params, location};
    routeChanged();
}

void RoutePage::go(const QString& location) const
{
    m_container.read(routerProvider).go(location);
}

} // namespace rurevuru

#include "moc_route_page.cpp"
