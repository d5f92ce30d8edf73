#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class NpcsScreen : public PlaceholderPage
{
public:
    explicit NpcsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("NpcsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
