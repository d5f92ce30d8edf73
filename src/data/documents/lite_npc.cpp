/*
 * Converts between the JSON text of a lite NPC and the values shown or edited on its card. Stored
 * text goes through decode, which hands on an object whatever it was given, and encode turns a
 * changed document back into text. In between, present treats null and absent alike for the raw
 * and text readings, while wholeNumber does the numeric ones and holds them to the int range.
 * Current and maximum hit points each live under two keys, and the readers differ in which key
 * they try and when they move on.
 */
#include "data/documents/lite_npc.h"

#include "data/json/json_util.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rurevuru::liteNpc {

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

int saturated(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, kIntMin, kIntMax));
}

// The fraction is cut first, so -12.9 gives -12. Casting a double outside the int range is
// undefined in C++, so NaN and both limits are dealt with before the cast; infinities end at the
// limits.
int saturated(double value)
{
    const double whole = std::trunc(value);
    if (std::isnan(whole))
        return 0;
    if (whole >= double(kIntMax))
        return kIntMax;
    if (whole <= double(kIntMin))
        return kIntMin;
    return int(whole);
}

// The member unless it is absent or null.
const Json* present(const Json& document, std::string_view key)
{
    const Json& value = json::member(document, key);
    return value.is_null() ? nullptr : &value;
}

Json nullable(const std::optional<QString>& text)
{
    return text ? json::fromQString(*text) : Json(nullptr);
}

} // namespace

const std::array<Ability, 6>& abilities()
{
    // Position matters as well as the keys: applyDetailForm pairs entry i with abilityScores[i],
    // so reordering this list alone would store scores under the wrong abilities.
    static const std::array<Ability, 6> list = {{{"strength", "STR"},
                                                 {"dexterity", "DEX"},
                                                 {"constitution", "CON"},
                                                 {"intelligence", "INT"},
                                                 {"wisdom", "WIS"},
                                                 {"charisma", "CHA"}}};
    return list;
}

Json decode(const QString& dataJson)
{
    std::optional<Json> parsed = json::tryParse(dataJson);
    // withCombatValues assigns keys straight onto the result, which the JSON library answers with
    // an exception on a list or a bare value.
    if (!parsed || !parsed->is_object())
        return Json::object();
    return std::move(*parsed);
}

QString encode(const Json& document)
{
    return json::dumpCompactQ(document);
}

QString text(const Json& document, std::string_view key)
{
    const Json* value = present(document, key);
    return value ? json::textOf(*value) : QString();
}

std::optional<int> wholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (!trimmed.isEmpty() && (trimmed[0] == QLatin1Char('+') || trimmed[0] == QLatin1Char('-'))) {
        negative = trimmed[0] == QLatin1Char('-');
        at = 1;
    }
    if (at == trimmed.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; at < trimmed.size(); ++at) {
        const QChar c = trimmed[at];
        // Only ASCII digits pass, and the test goes on after the value has reached its cap, so a
        // very long number with a stray letter at the end still gives nothing.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Past the int range the digits no longer matter: the reading saturates.
        value = std::min<std::int64_t>(value * 10 + (c.unicode() - '0'), std::int64_t{kIntMax} + 1);
    }
    // The cap is one above the int maximum because the int minimum lies that far from zero:
    // "-9999999999" stops at 2147483648 and negates to -2147483648, while the same digits without
    // the sign are cut to 2147483647.
    return saturated(negative ? -value : value);
}

std::optional<int> wholeNumber(const Json& value)
{
    // Unsigned has to be asked first: the library also counts unsigned numbers as integers, and
    // one above the int64 range would not survive being read as int64.
    if (value.is_number_unsigned())
        return int(std::min<std::uint64_t>(value.get<std::uint64_t>(), std::uint64_t(kIntMax)));
    if (value.is_number_integer())
        return saturated(value.get<std::int64_t>());
    if (value.is_number_float())
        return saturated(value.get<double>());
    if (value.is_string())
        return wholeNumber(json::textOf(value));
    return std::nullopt;
}

int intOr(const Json& document, std::string_view key, int fallback)
{
    return wholeNumber(json::member(document, key)).value_or(fallback);
}

int currentHp(const Json& document, int fallback)
{
    // An hp that is there but unreadable, such as the text "full", falls through to hp_current. In
    // rawHp, by contrast, any hp that is not null ends the search.
    if (const std::optional<int> hp = wholeNumber(json::member(document, "hp")))
        return *hp;
    return intOr(document, "hp_current", fallback);
}

int maxHp(const Json& document, int fallback)
{
    if (const std::optional<int> hp = wholeNumber(json::member(document, "max_hp")))
        return *hp;
    return intOr(document, "hp_max", fallback);
}

Json rawAc(const Json& document)
{
    const Json* ac = present(document, "ac");
    return ac ? *ac : Json(10);
}

Json rawHp(const Json& document)
{
    if (const Json* hp = present(document, "hp"))
        return *hp;
    if (const Json* hp = present(document, "hp_current"))
        return *hp;
    return Json(10);
}

Json rawMaxHp(const Json& document)
{
    const Json* max = present(document, "hp_max");
    // Falling back to rawHp makes a missing maximum equal to the current value, so
    // armorAndHitPoints prints just one number: ac 13 and hp 8 alone give "13 / 8".
    return max ? *max : rawHp(document);
}

QString armorAndHitPoints(const Json& document)
{
    const Json current = rawHp(document);
    const Json max = rawMaxHp(document);
    QString cell = json::textOf(rawAc(document)) + QStringLiteral(" / ") + json::textOf(current);
    if (max != current)
        cell += QLatin1Char('/') + json::textOf(max);
    return cell;
}

QString campaignKey(const Json& document, CampaignMatch match)
{
    const QString key = text(document, "campaign_uuid");
    return match == CampaignMatch::trimmed ? key.trimmed() : key;
}

bool belongsTo(const Json& document, const QString& campaignUuid, CampaignMatch match)
{
    // Only the document's side is ever trimmed; campaignUuid is compared as passed. The empty
    // check keeps a card without a campaign from matching an empty identifier.
    const QString key = campaignKey(document, match);
    return !key.isEmpty() && key == campaignUuid;
}

Json created(const Json& initial, const QString& type, const QString& role,
             const std::optional<QString>& campaignUuid)
{
    Json document = initial.is_object() ? initial : Json::object();
    const Json* hp = present(initial, "hp");
    const Json* ac = present(initial, "ac");
    const Json hpValue = hp ? *hp : Json(12);
    const Json acValue = ac ? *ac : Json(13);
    document["npc_type"] = json::fromQString(type.trimmed());
    document["class_name"] = json::fromQString(role.trimmed());
    const std::optional<QString> campaign = campaignUuid && !campaignUuid->trimmed().isEmpty()
                                                ? std::optional(campaignUuid->trimmed())
                                                : std::nullopt;
    document["campaign_uuid"] = nullable(campaign);
    document["hp"] = hpValue;
    document["ac"] = acValue;
    return document;
}

void applyDetailForm(Json& document, const DetailForm& form)
{
    if (!document.is_object())
        document = Json::object();
    const auto setText = [&document](const char* key, const QString& value) {
        document[key] = json::fromQString(value.trimmed());
    };
    setText("npc_type", form.npcType);
    setText("race", form.race);
    setText("class_name", form.className);
    setText("alignment", form.alignment);
    document["ac"] = wholeNumber(form.armorClass).value_or(10);
    // One reading goes under both keys of a pair, since the readers prefer different ones: maxHp
    // tries max_hp first, while rawMaxHp looks at hp_max and never at max_hp.
    const int current = wholeNumber(form.currentHp).value_or(0);
    document["hp"] = current;
    document["hp_current"] = current;
    const int max = wholeNumber(form.maxHp).value_or(0);
    document["max_hp"] = max;
    document["hp_max"] = max;
    setText("description", form.description);
    setText("notes", form.notes);
    const std::optional<QString> campaign = form.campaignUuid && !form.campaignUuid->trimmed().isEmpty()
                                                ? std::optional(form.campaignUuid->trimmed())
                                                : std::nullopt;
    document["campaign_uuid"] = nullable(campaign);
    // The default goes in before the clamp: blank text gives 10, "0" gives 1 and "45" gives 30.
    for (std::size_t i = 0; i < abilities().size(); ++i)
        document[abilities()[i].key] = std::clamp(wholeNumber(form.abilityScores[i]).value_or(10), 1, 30);
}

Json hookNpc(const QString& role, const QString& premise, const QString& campaignUuid)
{
    const QString trimmedRole = role.trimmed();
    Json document = Json::object();
    document["npc_type"] = "lite";
    document["class_name"] =
        json::fromQString(trimmedRole.isEmpty() ? QStringLiteral("Patron") : trimmedRole);
    document["campaign_uuid"] = json::fromQString(campaignUuid.trimmed());
    document["role"] = json::fromQString(trimmedRole);
    document["notes"] = json::fromQString(premise.trimmed());
    document["hp"] = 12;
    document["ac"] = 13;
    return document;
}

QString withCombatValues(const QString& dataJson, int hp, int ac)
{
    Json document = decode(dataJson);
    // hp_current may keep an older value, but currentHp and rawHp both try hp first, so the number
    // set here is the one they return.
    document["hp"] = hp;
    document["ac"] = ac;
    return encode(document);
}

} // namespace rurevuru::liteNpc
