#pragma once

#include "router/location.h"
#include "router/route_match.h"

#include <QWidget>

namespace rurevuru {

class StateContainer;

// What the route hands a page: its parameters and the location on screen.
struct PageRoute
{
    PageParams params;
    Location location;
};

// The base of every page the route table builds. A page is made with the route's
// parameters and the location on screen, so it can build itself from them at once; a
// later navigation that keeps the page (same component and key at the same place in its
// stack) hands it the new ones through setRoute. Pages change page only through go().
class RoutePage : public QWidget
{
    Q_OBJECT

public:
    RoutePage(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    StateContainer& container() const { return m_container; }
    const PageParams& params() const { return m_route.params; }
    const Location& location() const { return m_route.location; }

    void setRoute(const PageParams& params, const Location& location);

protected:
    // Runs after setRoute has stored the new parameters and location (not on construction).
    virtual void routeChanged() {}
    // Goes to a location of the route table; the page may be replaced as a result.
    void go(const QString& location) const;

private:
    StateContainer& m_container;
    PageRoute m_route;
};

} // namespace rurevuru
