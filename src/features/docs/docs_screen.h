#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class DocsScreen : public PlaceholderPage
{
public:
    explicit DocsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("DocsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
