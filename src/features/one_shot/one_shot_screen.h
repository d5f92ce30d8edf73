#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class OneShotScreen : public PlaceholderPage
{
public:
    explicit OneShotScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("OneShotScreen"), {}, parent)
    {}
};

} // namespace rurevuru
