/*
 * Forwards each section button's press to the hub screen, passing on the section's key, its id or
 * the whole section as the call needs. The functions keep no state and share one signature.
 */
#include "features/campaigns/hub/hub_section_actions.h"

#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/campaign_hub_sections.h"

namespace rurevuru {

void HubSectionActions::addEntry(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    // The entry is text, parsed anew on each call. The section must have its trailing part set, as
    // it is dereferenced unchecked.
    hub.appendItem(section.documentKey, Json::parse(section.trailing->entry), section.id);
}

void HubSectionActions::addMap(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    hub.addMap(section);
}

void HubSectionActions::addStop(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    hub.addStop(section.documentKey);
    // addStop is given only the key, so opening the section takes this separate call.
    hub.openSection(section.id);
}

void HubSectionActions::invite(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    hub.addMember(section.id);
}

void HubSectionActions::showCharacters(CampaignDetailScreen& hub, const CampaignHubSection&)
{
    hub.go(QStringLiteral("/characters"));
}

void HubSectionActions::showNpcs(CampaignDetailScreen& hub, const CampaignHubSection&)
{
    hub.go(QStringLiteral("/npcs"));
}

} // namespace rurevuru
