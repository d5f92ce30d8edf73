#pragma once

namespace rurevuru {

class CampaignDetailScreen;
struct CampaignHubSection;

// What the small button beside a section's title does, one function per kind of button,
// named by the section table. An add opens its section, so the new row shows.
class HubSectionActions
{
public:
    // Appends the section's new entry to the list under its key.
    static void addEntry(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static void addMap(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static void addStop(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static void invite(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static void showCharacters(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static void showNpcs(CampaignDetailScreen& hub, const CampaignHubSection& section);
};

} // namespace rurevuru
