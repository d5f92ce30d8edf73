#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class PledgeScreen : public PlaceholderPage
{
public:
    explicit PledgeScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("PledgeScreen"), {}, parent)
    {}
};

} // namespace rurevuru
