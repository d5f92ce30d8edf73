#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CampaignDetailScreen : public PlaceholderPage
{
public:
    explicit CampaignDetailScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("CampaignDetailScreen"), {QStringLiteral("uuid")}, parent)
    {}
};

} // namespace rurevuru
