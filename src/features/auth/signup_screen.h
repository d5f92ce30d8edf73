#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class SignupScreen : public PlaceholderPage
{
public:
    explicit SignupScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("SignupScreen"), {}, parent)
    {}
};

} // namespace rurevuru
