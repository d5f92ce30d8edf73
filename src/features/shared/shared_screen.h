#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class SharedScreen : public PlaceholderPage
{
public:
    explicit SharedScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("SharedScreen"), {}, parent)
    {}
};

} // namespace rurevuru
