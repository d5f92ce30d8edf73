#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class DashboardScreen : public PlaceholderPage
{
public:
    explicit DashboardScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("DashboardScreen"), {}, parent)
    {}
};

} // namespace rurevuru
