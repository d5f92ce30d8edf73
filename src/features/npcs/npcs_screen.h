#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class NpcsScreen : public PlaceholderPage
{
public:
    explicit NpcsScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("NpcsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
