#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class SettingsScreen : public PlaceholderPage
{
public:
    explicit SettingsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("SettingsScreen"),
                          {QStringLiteral("section")}, parent)
    {}
};

} // namespace rurevuru
