#pragma once

#include "data/json/json_fwd.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace rurevuru {

// The Lite NPC document: the JSON object a lite NPC card keeps in npcs.data_json, holding
// everything on the card but its name. Readers never fail and never write back; writers
// store texts trimmed and whole numbers as JSON numbers. A writer that starts from a stored
// document edits it in place, so the keys it does not set keep their values and places.
namespace liteNpc {

// One ability score key of the document and its short label.
struct Ability
{
    const char* key;
    const char* label;
};
// STR, DEX, CON, INT, WIS, CHA: the one order abilities are shown, filled and written in.
const std::array<Ability, 6>& abilities();

// The document of the stored text: an empty object when the text is not JSON or not an
// object.
Json decode(const QString& dataJson);
// The compact text a writer stores.
QString encode(const Json& document);

// The text form of a member: empty for an absent or null value, "7" for the number 7.
QString text(const Json& document, std::string_view key);

// A value read as a whole number: a JSON number cut toward zero (saturating), or a text
// holding a decimal integer with an optional sign. Anything else (absent, null, true, the
// text "12.5") gives nothing.
std::optional<int> wholeNumber(const Json& value);
// A typed text read as a whole number by the same rule, trimmed first.
std::optional<int> wholeNumber(const QString& text);
// The member read as a whole number, else the fallback.
int intOr(const Json& document, std::string_view key, int fallback);
// The first of hp, hp_current that reads as a whole number, else the fallback.
int currentHp(const Json& document, int fallback);
// The first of max_hp, hp_max that reads as a whole number, else the fallback.
int maxHp(const Json& document, int fallback);

// The register's raw readings, shown as stored without conversion.
// ac, else 10.
Json rawAc(const Json& document);
// hp, else hp_current, else 10.
Json rawHp(const Json& document);
// hp_max, else the current value (max_hp is not looked at).
Json rawMaxHp(const Json& document);
// "13 / 12", or "13 / 8/12" when the maximum differs from the current value as a JSON value
// (so the number 12 and the text "12" differ).
QString armorAndHitPoints(const Json& document);

// How campaign_uuid is compared with a campaign's identifier.
enum class CampaignMatch { asStored, trimmed };
// The text form of campaign_uuid, trimmed or as stored; empty for none.
QString campaignKey(const Json& document, CampaignMatch match);
bool belongsTo(const Json& document, const QString& campaignUuid, CampaignMatch match);

// A new card's document from the create dialog: a copy of `initial`, then npc_type,
// class_name, campaign_uuid (null for none), hp (initial's, else 12) and ac (initial's,
// else 13).
Json created(const Json& initial, const QString& type, const QString& role,
             const std::optional<QString>& campaignUuid);

// What the detail page's form holds, as typed.
struct DetailForm
{
    QString npcType;
    QString race;
    QString className;
    QString alignment;
    QString armorClass;
    QString currentHp;
    QString maxHp;
    QString description;
    QString notes;
    std::optional<QString> campaignUuid;
    std::array<QString, 6> abilityScores; // in the order of abilities()
};
// The detail page's save, made on `document` in place: the identity texts trimmed; ac (else
// 10), hp and hp_current (else 0), max_hp and hp_max (else 0) as typed, negatives kept;
// description, notes, campaign_uuid; then each ability, else 10, held to 1-30.
void applyDetailForm(Json& document, const DetailForm& form);

// The one-shot planner's hook NPC: npc_type "lite", class_name (the trimmed role, else
// "Patron"), campaign_uuid, role (trimmed, possibly empty), notes (the trimmed premise),
// hp 12 and ac 13.
Json hookNpc(const QString& role, const QString& premise, const QString& campaignUuid);

// The combat tracker's write-back: hp and ac set on the stored document (an unreadable one
// starts empty); every other key, hp_current included, stays. Returns the text to store.
QString withCombatValues(const QString& dataJson, int hp, int ac);

} // namespace liteNpc
} // namespace rurevuru
