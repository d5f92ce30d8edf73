/*
 * Shows a placeholder page, handing its base the screen's name and an empty parameter list.
 */
#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CampaignsScreen : public PlaceholderPage
{
public:
    explicit CampaignsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("CampaignsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
