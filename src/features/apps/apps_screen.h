#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class AppsScreen : public PlaceholderPage
{
public:
    explicit AppsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("AppsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
