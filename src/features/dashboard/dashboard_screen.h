#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class DashboardScreen : public PlaceholderPage
{
public:
    explicit DashboardScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("DashboardScreen"), {}, parent)
    {}
};

} // namespace rurevuru
