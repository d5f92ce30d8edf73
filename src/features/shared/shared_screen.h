#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class SharedScreen : public PlaceholderPage
{
public:
    explicit SharedScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("SharedScreen"), {}, parent)
    {}
};

} // namespace rurevuru
