#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class SignupScreen : public PlaceholderPage
{
public:
    explicit SignupScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("SignupScreen"), {}, parent)
    {}
};

} // namespace rurevuru
