#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class SettingsScreen : public PlaceholderPage
{
public:
    explicit SettingsScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("SettingsScreen"), {QStringLiteral("section")}, parent)
    {}
};

} // namespace rurevuru
