#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace rurevuru {

class CampaignDetailScreen;
struct CampaignHubSection;

// What each kind of hub section shows: one factory per kind of body, named by the section
// table, and the lines under the people sections' labels, which count rather than describe.
// A body starts from its section's part of the hub's document and is handed the latest
// again, while it stays open, only when that part changed.
class HubSectionBodies
{
public:
    static QWidget* sessions(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* music(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* maps(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* places(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* where(CampaignDetailScreen& hub, const CampaignHubSection& section);
    // Society, law, timeline and the like: rows of the fields the section's entryList names.
    static QWidget* entryList(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* lore(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* astrology(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* botany(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* achievements(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* reminders(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* questions(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* safety(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* personalNotes(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* campaignNotes(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* members(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* characters(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* npcs(CampaignDetailScreen& hub, const CampaignHubSection& section);
    static QWidget* activity(CampaignDetailScreen& hub, const CampaignHubSection& section);

    static QString playerCount(const CampaignDetailScreen& hub);
    static QString linkedSheetCount(const CampaignDetailScreen& hub);
    static QString npcCount(const CampaignDetailScreen& hub);

private:
    // A body over the list under its section's key, handed that list again when it changed.
    template <typename Body>
    static Body* keepList(CampaignDetailScreen& hub, const CampaignHubSection& section, Body* body);
    static std::function<void(const QString&)> navigator(CampaignDetailScreen& hub);
};

} // namespace rurevuru
