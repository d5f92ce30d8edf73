#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CombatScreen : public PlaceholderPage
{
public:
    explicit CombatScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("CombatScreen"), {}, parent)
    {}
};

} // namespace rurevuru
