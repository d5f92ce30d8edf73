#pragma once

#include "router/location.h"
#include "router/route_match.h"

#include <QWidget>

namespace rurevuru {

class StateContainer;

// The base of every page the route table builds. The shell host makes the page for a
// location and hands it the route's parameters and the location on screen; a later
// navigation that keeps the page (same component and key at the same place in its stack)
// hands it the new ones again. Pages change page only through go().
class RoutePage : public QWidget
{
    Q_OBJECT

public:
    explicit RoutePage(StateContainer& container, QWidget* parent = nullptr);

    StateContainer& container() const { return m_container; }
    const PageParams& params() const { return m_params; }
    const Location& location() const { return m_location; }

    void setRoute(const PageParams& params, const Location& location);

protected:
    // Runs after setRoute has stored the new parameters and location.
    virtual void routeChanged() {}
    // Goes to a location of the route table; the page may be replaced as a result.
    void go(const QString& location) const;

private:
    StateContainer& m_container;
    PageParams m_params;
    Location m_location;
};

} // namespace rurevuru
