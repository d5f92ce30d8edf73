#pragma once

#include <QString>

#include <array>

namespace rurevuru {

// One section of a campaign's hub: its id, its label and the line under the label.
struct CampaignHubSection
{
    QString id;
    QString label;
    QString desc;
};

// Every section of the hub, in the order the hub shows them; "sessions" is the card above
// the others.
const std::array<CampaignHubSection, 24>& campaignHubSections();

} // namespace rurevuru
