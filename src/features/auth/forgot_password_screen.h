#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class ForgotPasswordScreen : public PlaceholderPage
{
public:
    explicit ForgotPasswordScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("ForgotPasswordScreen"), {}, parent)
    {}
};

} // namespace rurevuru
