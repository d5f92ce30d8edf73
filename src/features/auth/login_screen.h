#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class LoginScreen : public PlaceholderPage
{
public:
    explicit LoginScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("LoginScreen"), {}, parent)
    {}
};

} // namespace rurevuru
