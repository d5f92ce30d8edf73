#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class AppsScreen : public PlaceholderPage
{
public:
    explicit AppsScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("AppsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
