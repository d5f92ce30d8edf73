/*
 * A page without behaviour of its own: it passes PlaceholderPage a name and an empty list.
 */
#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CharactersScreen : public PlaceholderPage
{
public:
    explicit CharactersScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("CharactersScreen"), {}, parent)
    {}
};

} // namespace rurevuru
