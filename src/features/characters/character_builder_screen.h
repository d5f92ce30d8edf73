/*
 * Passes its container and route on to the placeholder page under a fixed name, adding no
 * behaviour.
 */
#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CharacterBuilderScreen : public PlaceholderPage
{
public:
    explicit CharacterBuilderScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("CharacterBuilderScreen"), {}, parent)
    {}
};

} // namespace rurevuru
