#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class DocsScreen : public PlaceholderPage
{
public:
    explicit DocsScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("DocsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
