#pragma once

#include "router/location.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace rurevuru {

// One step of the trail: its label and where a click on it goes (a path, maybe with a query).
struct Crumb
{
    QString label;
    QString path;

    bool operator==(const Crumb&) const = default;
};

// The names the trail shows for records. Each answers none while its value has no data yet
// or no record matches; the trail then shows its fixed word. Only the lookups the path
// needs are called.
struct BreadcrumbLookups
{
    std::function<std::optional<QString>(const QString& uuid)> campaignName;
    std::function<std::optional<QString>(const QString& uuid)> npcName;
    std::function<std::optional<QString>(const QString& uuid)> sessionTitle;
    std::function<std::optional<QString>(const QString& uuid)> characterName;
    std::function<std::optional<QString>(const QString& uuid)> entryName;
    // The campaign (uuid, name) of the encounter the combat page shows.
    std::function<std::optional<std::pair<QString, QString>>()> combatCampaign;
};

// The values a path's trail reads, so that a trail watches only those.
struct BreadcrumbNeeds
{
    std::optional<QString> campaign; // campaign uuid
    bool npcs = false;
    bool sessions = false;
    std::optional<QString> character; // character uuid
    std::optional<QString> entry;     // catalog entry uuid
    bool combat = false;              // encounters and campaigns

    bool operator==(const BreadcrumbNeeds&) const = default;
};

// The trail from the dashboard to the location, every crumb but the last a link; with
// `compact` only the last crumb.
QList<Crumb> breadcrumbTrail(const Location& location, const BreadcrumbLookups& lookups, bool compact);
BreadcrumbNeeds breadcrumbNeeds(const Location& location);

} // namespace rurevuru
