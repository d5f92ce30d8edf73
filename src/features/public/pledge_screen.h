#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class PledgeScreen : public PlaceholderPage
{
public:
    explicit PledgeScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("PledgeScreen"), {}, parent)
    {}
};

} // namespace rurevuru
