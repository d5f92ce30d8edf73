#pragma once

#include "data/store/models.h"

#include <QString>
#include <optional>
#include <vector>

namespace rurevuru {

// What the combat page shows, worked out from the stored lists and the page's selection:
// which encounter is on screen, which campaign the page works for, and the other
// encounters it offers.
struct CombatDerived
{
    std::vector<Encounter> active;  // the active encounters, newest change first
    std::optional<Encounter> shown; // the selected one, else the first active one
    std::optional<Campaign> scopeCampaign;
    std::optional<QString> scopeId; // the campaign new encounters and lists keep to
    std::vector<Encounter> others;  // ended encounters of that campaign, newest first
    bool pinned = false;
    bool liveAvailable = false;

    // The scope campaign's name, or "your campaign" when there is none or it is blank.
    QString campaignName() const;

    // `encounters` newest change first, `campaigns` by name; a selection naming no stored
    // encounter counts as none. `askedCampaign` is the campaign the page was opened for (the
    // Combat button of a session): its active encounter is shown before another's, and with
    // no encounter of another campaign on screen the page works for it; without it, or when
    // it names no stored campaign, the page works for the first campaign by name.
    static CombatDerived derive(const std::vector<Encounter>& encounters,
                                const std::vector<Campaign>& campaigns, const std::vector<EntityPin>& pins,
                                const std::optional<QString>& selectedUuid,
                                const std::optional<QString>& askedCampaign = std::nullopt);
};

// The short date of encounters ("Mar 4"): the moment in local time, in US English whatever
// the interface language.
QString endedFmt(const Timestamp& moment);

// "3 combatants", "1 combatant".
QString combatantCountText(std::int64_t count);

} // namespace rurevuru
