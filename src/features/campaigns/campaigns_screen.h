#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CampaignsScreen : public PlaceholderPage
{
public:
    explicit CampaignsScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("CampaignsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
