#pragma once

#include "data/store/models.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace rurevuru {

// What the pins rail shows for one pin.
struct PinView
{
    QString title;
    QString subtitle;
    // The avatar's kind: "character", "npc", "campaign", "combat", "session", or the stored
    // type of a pin the program does not know.
    QString kind;
    QString route;
    std::optional<QString> encounterUuid;

    bool operator==(const PinView&) const = default;
};

// The lists a pin is looked up in, each as its stream delivers it.
struct PinLists
{
    std::span<const Character> characters;
    std::span<const Character> sheetNpcs;
    std::span<const Campaign> campaigns;
    std::span<const Npc> npcs;
    std::span<const CampaignMember> members;
    std::span<const Encounter> encounters;
    std::span<const CalendarSession> sessions;
};

// The pin's row, from its entity when that is found and its fallback texts otherwise.
// A sheet that cannot be read is shown by its name alone.
PinView pinView(const EntityPin& pin, const PinLists& lists);

// Whether the pin's page is the page at path (the path without its query).
bool isPinActive(const EntityPin& pin, const QString& path);

// The list after a drag of the pin at `from` to the gap before position `to`.
std::vector<EntityPin> droppedPins(std::vector<EntityPin> pins, int from, int to);

} // namespace rurevuru
