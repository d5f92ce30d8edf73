#pragma once

#include "app/page_factory.h"
#include "ui/route_page.h"

namespace rurevuru::test {

// A page that only records what the route handed it, for tests of the routing itself.
class ProbePage : public RoutePage
{
public:
    ProbePage(StateContainer& container, PageComponent component, const PageRoute& route,
              QWidget* parent = nullptr)
        : RoutePage(container, route, parent), component(component), madeWith(route)
    {}

    PageComponent component;
    PageRoute madeWith;   // what the page was made with
    int routeChanges = 0; // later routes handed to the page it kept

protected:
    void routeChanged() override { ++routeChanges; }
};

// Makes a probe for every component, named after it as createPage names its pages.
inline PageMaker probePages()
{
    return [](PageComponent component, StateContainer& container, const PageRoute& route, QWidget* parent) {
        auto* page = new ProbePage(container, component, route, parent);
        page->setObjectName(componentName(component));
        return page;
    };
}

} // namespace rurevuru::test
