#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class HelpScreen : public PlaceholderPage
{
public:
    explicit HelpScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("HelpScreen"), {}, parent)
    {}
};

} // namespace rurevuru
