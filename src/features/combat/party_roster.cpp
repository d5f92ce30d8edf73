/*
 * Works out who joins an encounter on one press and stores them. PartyRoster::add leads: it takes
 * candidates from party and then from npcs, turns each into an entry with its roll, and writes
 * only after the reading is over. Who counts as present comes from the roster passed in, not from
 * the database, so that roster has to be current. typedWholeNumber stands apart and reads numbers
 * typed by hand.
 */
#include "features/combat/party_roster.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "data/store/combat.h"
#include "features/combat/combat_log_text.h"
#include "platform/random_source.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace rurevuru {
namespace {

// A JSON number with its fraction dropped, saturating; anything but a number throws.
std::int64_t wholeOf(const Json& value, const char* what)
{
    // An unsigned value above INT64_MAX is caught before the conversion, which would turn it
    // negative.
    if (value.is_number_integer())
        return value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX)
                   ? INT64_MAX
                   : value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        if (std::isnan(d))
            return 0;
        // The bound lies a little under 2^63 (about 9.22e18), because casting a double outside the
        // integer's range is undefined. Inside it 7.9 gives 7 and -7.9 gives -7.
        if (d >= 9.2e18)
            return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<std::int64_t>::min();
        return std::int64_t(d);
    }
    throw std::runtime_error(std::string(what) + " is not a number");
}

// A combat value of the sheet: absent reads as the sheet's default, null as `null`.
std::int64_t combatValue(const Json& combat, std::string_view key, std::int64_t absent, std::int64_t null)
{
    if (!combat.is_object() || !combat.contains(key))
        return absent;
    const Json& value = combat.at(std::string(key));
    if (value.is_null())
        return null;
    // The key's data is used as a C string, so callers must pass a null-terminated key such as a
    // literal.
    return wholeOf(value, key.data());
}

// Compares before adding, since signed overflow is undefined. With a two below the top and b = 5,
// a is greater than top - 5, so the top is returned.
std::int64_t saturatedSum(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
    if (b > 0 && a > top - b)
        return top;
    if (b < 0 && a < bottom - b)
        return bottom;
    return a + b;
}

// Combatants without a source are left out, so they never keep a character or NPC from joining,
// even under the same name.
QSet<QString> presentSources(const std::vector<Combatant>& roster)
{
    QSet<QString> present;
    for (const Combatant& combatant : roster) {
        if (combatant.sourceUuid)
            present.insert(*combatant.sourceUuid);
    }
    return present;
}

// An empty campaign id counts as none, the same as a missing one.
bool hasCampaign(const Encounter& encounter)
{
    return encounter.campaignUuid && !encounter.campaignUuid->isEmpty();
}

} // namespace

std::int64_t PartyRoster::d20(RandomSource& random)
{
    return random.nextInt(20) + 1;
}

RosterEntry PartyRoster::characterEntry(const Character& character, RandomSource& random)
{
    const SheetData sheet = SheetData::decode(character.sheetJson);
    const Json& combat = sheet.sections.contains("combat") ? sheet.sections.at("combat") : Json();
    RosterEntry entry;
    entry.name = character.name;
    const std::int64_t bonus = combatValue(combat, "initiative", 0, 0);
    // A modifier of 2, a bonus of 1 and a roll of 14 give 17. The sums saturate because the bonus
    // comes from the sheet and may be huge.
    entry.initiative = saturatedSum(saturatedSum(sheet.mod(QStringLiteral("dex")), bonus), d20(random));
    entry.ac = combatValue(combat, "ac", 10, 10);
    // A sheet without hp joins with 10, but one whose hp is null joins with 0. For the armour
    // class above both cases give 10.
    entry.hp = combatValue(combat, "hp", 10, 0);
    entry.maxHp = combatValue(combat, "max_hp", 10, 0);
    return entry;
}

RosterEntry PartyRoster::npcEntry(const Npc& npc, const Json& data, RandomSource& random)
{
    RosterEntry entry;
    entry.name = npc.name;
    // Unlike on a character's sheet, a null here is not replaced: wholeOf throws and the card
    // stays out.
    entry.hp = data.contains("hp") ? wholeOf(data.at("hp"), "hp") : 10;
    entry.ac = data.contains("ac") ? wholeOf(data.at("ac"), "ac") : 10;
    // The card's hp serves as the maximum too, so an NPC joins at full hit points.
    entry.maxHp = entry.hp;
    entry.initiative = d20(random);
    return entry;
}

std::vector<Character> PartyRoster::party(const Encounter& encounter, const std::vector<Combatant>& roster,
                                          const Sources& sources)
{
    const QSet<QString> present = presentSources(roster);
    std::vector<Character> party;
    QSet<QString> taken;
    bool campaignLinksAny = false;
    if (hasCampaign(encounter)) {
        // Members set the order here, and linked characters are neither capped nor tested for
        // isNpc; both rules belong to the fallback below.
        for (const CampaignMember& member : sources.members) {
            if (member.campaignUuid != *encounter.campaignUuid || !member.characterUuid)
                continue;
            for (const Character& character : sources.characters) {
                if (character.uuid != *member.characterUuid)
                    continue;
                // Set before the presence check: if both linked characters are already in the
                // fight, the result is empty rather than the fallback list.
                campaignLinksAny = true;
                // Two seats may link one character; it still joins once.
                if (!present.contains(character.uuid) && !taken.contains(character.uuid)) {
                    taken.insert(character.uuid);
                    party.push_back(character);
                }
            }
        }
    }
    // A campaign whose linked characters are all here already brings no outsiders.
    if (campaignLinksAny)
        return party;
    for (const Character& character : sources.characters) {
        // The cap counts characters chosen, not those passed over. With twelve player characters
        // of whom three are present, the first eight of the other nine join.
        if (int(party.size()) >= kFallbackCharacters)
            break;
        if (character.isNpc || present.contains(character.uuid) || taken.contains(character.uuid))
            continue;
        taken.insert(character.uuid);
        party.push_back(character);
    }
    return party;
}

std::vector<std::pair<Npc, std::optional<Json>>>
PartyRoster::npcs(const Encounter& encounter, const std::vector<Combatant>& roster, const Sources& sources)
{
    const QSet<QString> present = presentSources(roster);
    std::vector<std::pair<Npc, std::optional<Json>>> chosen;
    QSet<QString> taken;
    for (const Npc& npc : sources.npcs) {
        // Unreadable cards count toward the four, so one of them among the chosen leaves three to
        // join.
        if (int(chosen.size()) >= kNpcsPerPress)
            break;
        if (present.contains(npc.uuid) || taken.contains(npc.uuid))
            continue;
        const std::optional<Json> parsed = json::tryParse(npc.dataJson);
        if (!parsed) {
            // A card that is not JSON names no campaign. Without one to match, every NPC is a
            // candidate: it takes its place among the four and then fails on its own.
            if (hasCampaign(encounter))
                continue;
            taken.insert(npc.uuid);
            chosen.emplace_back(npc, std::nullopt);
            continue;
        }
        // JSON that is no object, such as a list, is treated as an empty card. It names no
        // campaign, and where none is asked for it joins with the default values.
        const Json data = parsed->is_object() ? *parsed : Json::object();
        if (hasCampaign(encounter)) {
            const Json& campaign = json::member(data, "campaign_uuid");
            // A null campaign gives an empty text, which cannot match because hasCampaign has
            // ruled out an empty id.
            const QString campaignUuid = campaign.is_null() ? QString() : json::textOf(campaign);
            if (campaignUuid != *encounter.campaignUuid)
                continue;
        }
        taken.insert(npc.uuid);
        chosen.emplace_back(npc, data);
    }
    return chosen;
}

std::optional<int> PartyRoster::add(AppDatabase& db, RandomSource& random, const Encounter& encounter,
                                    const std::vector<Combatant>& roster, const Sources& sources)
{
    // Each one read (and its initiative rolled) in turn, then all stored in one write.
    std::vector<NewCombatant> joining;
    QStringList lines;
    // Fills both lists in one go, so each combatant has its log line in the same order. The entry
    // is made before the call, so one that throws leaves neither list touched.
    const auto join = [&](const RosterEntry& e, const QString& sourceType, const QString& sourceUuid) {
        joining.push_back({e.name, sourceType, e.initiative, e.ac, e.hp, e.maxHp, false, sourceUuid});
        lines << combatLine::joined(encounter.round, e.name, e.initiative, e.hp, e.maxHp);
    };
    bool failed = false;
    for (const Character& character : party(encounter, roster, sources)) {
        try {
            join(characterEntry(character, random), QStringLiteral("character"), character.uuid);
        } catch (...) {
            // Ends the characters and skips the NPCs as well, but those already gathered are still
            // written below.
            failed = true;
            break;
        }
    }
    if (!failed) {
        for (const auto& [npc, data] : npcs(encounter, roster, sources)) {
            if (!data)
                continue; // an unreadable card keeps only itself out
            try {
                join(npcEntry(npc, *data, random), QStringLiteral("npc"), npc.uuid);
            } catch (...) {
                continue; // one unreadable card keeps only itself out
            }
        }
    }
    if (!joining.empty()) {
        store::writeTogether(db, [&] {
            store::addCombatants(db, encounter.uuid, joining);
            for (const QString& line : std::as_const(lines))
                store::logCombat(db, encounter.uuid, line);
        });
    }
    // Comes after the write, so an empty result does not mean that nothing was stored. Zero means
    // that nobody joined and no sheet failed.
    if (failed)
        return std::nullopt;
    return int(joining.size());
}

std::optional<std::int64_t> typedWholeNumber(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    const QString trimmed = text.trimmed();
    // " +12 " reads as 12, while "1.5" and an empty text give nothing.
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    // The pattern lets through any count of digits, so the range is settled here:
    // 9223372036854775808 is one too large and gives nothing.
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

} // namespace rurevuru
