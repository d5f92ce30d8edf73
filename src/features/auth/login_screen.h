#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class LoginScreen : public PlaceholderPage
{
public:
    explicit LoginScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("LoginScreen"), {}, parent)
    {}
};

} // namespace rurevuru
