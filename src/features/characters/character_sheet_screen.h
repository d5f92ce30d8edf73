#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CharacterSheetScreen : public PlaceholderPage
{
public:
    explicit CharacterSheetScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("CharacterSheetScreen"), {QStringLiteral("uuid")}, parent)
    {}
};

} // namespace rurevuru
