#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class OneShotScreen : public PlaceholderPage
{
public:
    explicit OneShotScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("OneShotScreen"), {}, parent)
    {}
};

} // namespace rurevuru
