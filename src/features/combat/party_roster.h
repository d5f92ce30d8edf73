#pragma once

#include "data/store/models.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace rurevuru {

class AppDatabase;
class RandomSource;

// One combatant about to join: what addCombatant stores and the join line names.
struct RosterEntry
{
    QString name;
    std::int64_t initiative = 0;
    std::int64_t ac = 10;
    std::int64_t hp = 10;
    std::int64_t maxHp = 10;
};

// "Add party roster": the campaign's linked characters (or, without any, the first eight
// player characters) and up to four NPCs, each with a rolled initiative, none already in
// the encounter and none twice.
class PartyRoster
{
public:
    static constexpr int kFallbackCharacters = 8;
    static constexpr int kNpcsPerPress = 4;

    struct Sources
    {
        std::vector<Character> characters; // player characters, favourites first, by name
        std::vector<CampaignMember> members;
        std::vector<Npc> npcs; // by name
    };

    // A d20: 1 to 20.
    static std::int64_t d20(RandomSource& random);
    // Dexterity modifier + the sheet's initiative bonus + a d20, with the sheet's AC and HP.
    // Throws for a sheet that is not JSON or a combat value that is not a number.
    static RosterEntry characterEntry(const Character& character, RandomSource& random);
    // A bare d20 with the card's AC and HP (10 when missing). Throws for a number that is not one.
    static RosterEntry npcEntry(const Npc& npc, const Json& data, RandomSource& random);
    // The characters the press brings in, in order, before any is read.
    static std::vector<Character> party(const Encounter& encounter, const std::vector<Combatant>& roster,
                                        const Sources& sources);
    // The NPCs the press considers: absent ones whose card names the encounter's campaign
    // (any, without a campaign), the first four of them, each with its card (none for a card
    // that is not JSON, which only an encounter without a campaign considers).
    static std::vector<std::pair<Npc, std::optional<Json>>>
    npcs(const Encounter& encounter, const std::vector<Combatant>& roster, const Sources& sources);

    // Adds them, each with its join line under the encounter's round as given, in one write
    // announced once. Returns how many joined, or nothing when a party character's sheet
    // does not read: the press then ends there, the ones before it joining. A failing store
    // throws, with nothing written.
    static std::optional<int> add(AppDatabase& db, RandomSource& random, const Encounter& encounter,
                                  const std::vector<Combatant>& roster, const Sources& sources);
};

// A whole number typed by hand: an optional sign and digits, nothing else after trimming;
// nothing when it does not read as one or does not fit.
std::optional<std::int64_t> typedWholeNumber(const QString& text);

} // namespace rurevuru
