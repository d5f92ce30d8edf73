#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class HelpScreen : public PlaceholderPage
{
public:
    explicit HelpScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("HelpScreen"), {}, parent)
    {}
};

} // namespace rurevuru
