#pragma once

#include <QString>

#include <array>
#include <optional>

class QWidget;

namespace rurevuru {

class CampaignDetailScreen;
struct CampaignHubSection;

// Makes the body of a section when it opens; the hub keeps it up to date while it stays open.
using HubBodyFactory = QWidget* (*)(CampaignDetailScreen& hub, const CampaignHubSection& section);

// The small button beside a section's title.
struct HubSectionAction
{
    QString label;
    const char* icon = "plus"; // a Lucide name
    void (*run)(CampaignDetailScreen& hub, const CampaignHubSection& section) = nullptr;
    // What an add button appends to the section's list, as JSON text.
    const char* entry = nullptr;
};

// The fields an entry list's rows show, and what it says while it has none.
struct HubEntryList
{
    QString emptyText;
    QString title;
    QString subtitle;
    QString date;
};

enum class HubSectionPlace {
    accordion, // a card that opens and closes
    card,      // above the others, open from the start
};

// One section of a campaign's hub and everything that follows from its id. Its widgets are
// named after the id ("accordion-<id>", "trailing-<id>"), and so is its entry in the hub's
// set of open sections.
struct CampaignHubSection
{
    QString id;
    QString label;
    QString desc; // the line under the label
    // The key of the hub document that holds the section's value; null for a section whose
    // rows live in tables of their own.
    const char* documentKey = nullptr;
    HubBodyFactory body = nullptr;
    std::optional<HubSectionAction> trailing = std::nullopt;
    HubEntryList entryList = {};
    // The line under the label when it counts something instead of describing the section.
    QString (*subtitle)(const CampaignDetailScreen& hub) = nullptr;
    HubSectionPlace place = HubSectionPlace::accordion;
};

// Every section of the hub, in the order the hub shows them.
const std::array<CampaignHubSection, 24>& campaignHubSections();

} // namespace rurevuru
