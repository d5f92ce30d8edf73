#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CharacterBuilderScreen : public PlaceholderPage
{
public:
    explicit CharacterBuilderScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("CharacterBuilderScreen"), {}, parent)
    {}
};

} // namespace rurevuru
