#pragma once

#include "router/route_table.h"
#include "ui/route_page.h"

#include <functional>

class QWidget;

namespace rurevuru {

class StateContainer;

// Makes the page of one component of the route table for the route it is shown at.
using PageMaker = std::function<RoutePage*(PageComponent, StateContainer&, const PageRoute&)>;

// The page of the component, named after it ("LoginScreen", ...).
RoutePage* createPage(PageComponent component, StateContainer& container, const PageRoute& route);

} // namespace rurevuru
