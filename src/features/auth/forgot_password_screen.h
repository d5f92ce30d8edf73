#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class ForgotPasswordScreen : public PlaceholderPage
{
public:
    explicit ForgotPasswordScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("ForgotPasswordScreen"), {}, parent)
    {}
};

} // namespace rurevuru
