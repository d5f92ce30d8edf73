/*
 * Sends a combatant's combat values back to where it came from. push() turns away what cannot be
 * pushed, then picks the character or the NPC path by sourceType, and writes the combat log line
 * only after the store took the change. Both paths dereference sourceUuid unchecked, so canPush()
 * has to come first.
 */
#include "features/combat/combatant_push.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "data/store/characters.h"
#include "data/store/combat.h"
#include "data/store/npcs.h"
#include "features/combat/combat_log_text.h"
#include "features/combat/combatant_card_state.h"

#include <algorithm>
#include <climits>

namespace rurevuru {
namespace {

bool pushCharacter(AppDatabase& db, const Clock& clock, const Combatant& combatant)
{
    const std::optional<Character> character = store::characterByUuid(db, *combatant.sourceUuid);
    if (!character)
        return false;
    SheetData sheet = SheetData::decode(character->sheetJson);
    // The sheet keeps HP in an int; a larger combat HP still lands on its upper bound.
    sheet.setHp(int(std::clamp<std::int64_t>(combatant.hp, INT_MIN, INT_MAX)));
    sheet.addChange(QStringLiteral("Combat HP push"),
                    QStringLiteral("HP set to ") + QString::number(combatant.hp), clock);
    store::saveCharacter(db, *character, sheet);
    return true;
}

CombatantPush::Outcome pushNpc(AppDatabase& db, const std::vector<Npc>& npcs, const Combatant& combatant)
{
    // Looks only in the list handed over, so an NPC left out of it, as archived ones are, gives
    // nothingToPush.
    const auto npc = std::find_if(npcs.begin(), npcs.end(),
                                  [&](const Npc& each) { return each.uuid == *combatant.sourceUuid; });
    if (npc == npcs.end())
        return CombatantPush::Outcome::nothingToPush;
    // Stays an empty object when the stored text is blank, so the card then gets just the two keys
    // set below.
    Json data = Json::object();
    if (!npc->dataJson.trimmed().isEmpty()) {
        // Writing over a document we cannot read would lose it for good.
        std::optional<Json> parsed = json::tryParse(npc->dataJson);
        if (!parsed)
            return CombatantPush::Outcome::unreadableNpc;
        // Valid JSON that is not an object, a list for example, cannot hold named keys and is
        // replaced by the new object.
        if (parsed->is_object())
            data = std::move(*parsed);
    }
    data["hp"] = combatant.hp;
    data["ac"] = combatant.ac;
    store::saveNpc(db, *npc, json::dumpCompactQ(data));
    return CombatantPush::Outcome::pushed;
}

} // namespace

CombatantPush::Outcome CombatantPush::push(AppDatabase& db, const Clock& clock, const std::vector<Npc>& npcs,
                                           const Encounter& encounter, const Combatant& combatant)
{
    if (!CombatantCardState::canPush(combatant))
        return Outcome::nothingToPush;
    Outcome outcome = Outcome::nothingToPush;
    if (combatant.sourceType == QLatin1String("character"))
        outcome = pushCharacter(db, clock, combatant) ? Outcome::pushed : Outcome::nothingToPush;
    else
        outcome = pushNpc(db, npcs, combatant);
    // A store call that throws above never reaches this line, so no push is logged that was not
    // saved.
    if (outcome == Outcome::pushed)
        store::logCombat(db, encounter.uuid, combatLine::pushed(combatant.name));
    return outcome;
}

} // namespace rurevuru
