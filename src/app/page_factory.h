#pragma once

#include "router/route_table.h"

#include <functional>

class QWidget;

namespace rurevuru {

class RoutePage;
class StateContainer;

// Makes the page of one component of the route table.
using PageMaker = std::function<RoutePage*(PageComponent, StateContainer&)>;

RoutePage* createPage(PageComponent component, StateContainer& container);

} // namespace rurevuru
