#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CharactersScreen : public PlaceholderPage
{
public:
    explicit CharactersScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("CharactersScreen"), {}, parent)
    {}
};

} // namespace rurevuru
