#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CombatScreen : public PlaceholderPage
{
public:
    explicit CombatScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("CombatScreen"), {}, parent)
    {}
};

} // namespace rurevuru
