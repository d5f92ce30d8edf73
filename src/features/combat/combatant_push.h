#pragma once

#include "data/store/models.h"

#include <vector>

namespace rurevuru {

class AppDatabase;
class Clock;

// "Push to sheet": the combat HP goes back to the sheet or NPC card the combatant came from.
class CombatantPush
{
public:
    enum class Outcome {
        pushed,        // stored, and "Pushed HP to <name>" logged
        nothingToPush, // not from a sheet or card, or that one is gone or archived
        unreadableNpc, // the NPC's stored document is not JSON: left as it is
    };

    // A character push changes only the sheet's current HP (kept within 0-9999) and notes the
    // change in the sheet's log; an NPC push sets the card's "hp" and "ac" and keeps every
    // other key. `npcs` are the NPCs that are not archived. Throws when the sheet is not
    // JSON or the store fails, with nothing written.
    static Outcome push(AppDatabase& db, const Clock& clock, const std::vector<Npc>& npcs,
                        const Encounter& encounter, const Combatant& combatant);
};

} // namespace rurevuru
