/*
 * Shows a placeholder page for one campaign, handing its base the screen's name and the parameter
 * name "uuid".
 */
#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CampaignDetailScreen : public PlaceholderPage
{
public:
    explicit CampaignDetailScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("CampaignDetailScreen"),
                          {QStringLiteral("uuid")}, parent)
    {}
};

} // namespace rurevuru
