#pragma once

#include "router/route_table.h"
#include "ui/route_page.h"

#include <functional>

class QWidget;

namespace rurevuru {

class StateContainer;

// Makes the page of one component of the route table for the route it is shown at, as a
// child of `parent` (the stack that shows it). A page made in its place takes the window's
// style as it is built; one moved there afterwards would be styled a second time, every
// widget of it.
using PageMaker =
    std::function<RoutePage*(PageComponent, StateContainer&, const PageRoute&, QWidget* parent)>;

// The page of the component, named after it ("LoginScreen", ...).
RoutePage* createPage(PageComponent component, StateContainer& container, const PageRoute& route,
                      QWidget* parent = nullptr);

} // namespace rurevuru
