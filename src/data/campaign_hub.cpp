/*
 * Turns a campaign's stored JSON text into a hub document of known shape, and back into text.
 * Reading goes through data(), which parses, and withDefaults(), which settles the text fields,
 * the lists and the travel object, so callers need no type checks on those. Writing through
 * encode() or save() takes the document as it stands and does not normalise it again. The one-shot
 * functions parse campaign.dataJson themselves and skip the defaults, so the flag is judged and
 * repaired on the document as stored.
 */
#include "data/campaign_hub.h"

#include "data/app_database.h"
#include "data/models.h"

#include <array>
#include <string_view>

namespace rurevuru::campaignHub {

namespace {

constexpr std::array<std::string_view, 13> kListsBeforeTravel = {
    "lore",         "society",   "law",    "places",     "timeline",  "quests", "maps",
    "achievements", "reminders", "botany", "horoscopes", "astrology", "music"};
// Separate from the first table because withDefaults() sets travel between the two.
constexpr std::array<std::string_view, 5> kListsAfterTravel = {"campaign_notes", "activity", "gm_questions",
                                                               "safety_messages", "scholarships"};

const Json& valueAt(const Json& object, std::string_view key)
{
    return json::member(object, key);
}

// The first of the keys whose value is present and not null.
const Json& firstPresent(const Json& object, std::initializer_list<std::string_view> keys)
{
    // Static because the function returns a reference, which must stay valid after the call when
    // no key has a value.
    static const Json null;
    for (const std::string_view key : keys) {
        const Json& value = valueAt(object, key);
        if (!value.is_null())
            return value;
    }
    return null;
}

bool isIntegerOne(const Json& value)
{
    // The boolean true and the float 1.0 are not integers to this test, so both give false.
    return (value.is_number_integer() || value.is_number_unsigned()) && value.get<std::int64_t>() == 1;
}

bool isTextAmong(const Json& value, std::initializer_list<std::string_view> texts)
{
    if (!value.is_string())
        return false;
    // get_ref() throws on a value that is not a string, so the check above has to come first. The
    // comparison is exact, including case.
    const std::string& text = value.get_ref<const std::string&>();
    for (const std::string_view candidate : texts) {
        if (text == candidate)
            return true;
    }
    return false;
}

const Json& oneShotFlag(const Json& document)
{
    // Order matters: a one_shot of false is present and hides a oneShot of true, while a null
    // one_shot lets the next key speak.
    return firstPresent(document, {"one_shot", "oneShot", "is_one_shot"});
}

// "yes" reads as set but is not what the program writes, so the repair replaces it.
bool flagIsWritten(const Json& flag)
{
    return flag == Json(true) || isIntegerOne(flag) || isTextAmong(flag, {"1", "true"});
}

Json travelOf(const Json& input)
{
    // Starts from a copy, so travel keys not named here pass through unchanged.
    Json travel = input.is_object() ? input : Json::object();
    travel["stops"] = asMaps(valueAt(travel, "stops"));
    travel["current_name"] = json::fromQString(textForm(valueAt(travel, "current_name")));
    for (const char* key : {"map_id", "current_stop_id"}) {
        // Only a missing or null id becomes 0; a value of another type is kept as it is.
        if (valueAt(travel, key).is_null())
            travel[key] = 0;
    }
    travel["image_id"] = json::fromQString(textForm(valueAt(travel, "image_id")));
    return travel;
}

} // namespace

QString textForm(const Json& value)
{
    if (value.is_null())
        return QString();
    return json::textOf(value);
}

Json data(const QString& dataJson)
{
    std::optional<Json> decoded = json::tryParse(dataJson);
    // Text that does not parse and valid JSON that is no object, such as [1], both end as the
    // default document.
    if (!decoded || !decoded->is_object())
        return withDefaults(Json::object());
    return withDefaults(*decoded);
}

Json withDefaults(const Json& document)
{
    Json result = document.is_object() ? document : Json::object();
    // A copy, because result is changed before travelOf() reads this value.
    const Json travelInput = valueAt(result, "travel");
    for (const char* key : {"world", "personal_notes"})
        result[key] = json::fromQString(textForm(valueAt(result, key)));
    for (const std::string_view key : kListsBeforeTravel)
        result[std::string(key)] = asMaps(valueAt(result, key));
    result["travel"] = travelOf(travelInput);
    for (const std::string_view key : kListsAfterTravel)
        result[std::string(key)] = asMaps(valueAt(result, key));
    return result;
}

Json asMaps(const Json& value)
{
    Json list = Json::array();
    if (!value.is_array())
        return list;
    // Keeps the order and drops what is not an object: [{"a":1}, 3, null] becomes [{"a":1}].
    for (const Json& element : value) {
        if (element.is_object())
            list.push_back(element);
    }
    return list;
}

QString encode(const Json& document)
{
    return json::dumpCompactQ(document);
}

QString save(AppDatabase& db, const Campaign& campaign, const Json& document)
{
    // Encoded once, so the caller gets back the very text that was handed to the database;
    // campaign itself is const and keeps its old dataJson.
    const QString text = encode(document);
    db.saveCampaign(campaign, text);
    return text;
}

bool isOneShot(const Campaign& campaign)
{
    const std::optional<Json> document = json::tryParse(campaign.dataJson);
    if (document && document->is_object()) {
        const Json& type = firstPresent(*document, {"campaign_type", "type"});
        if (isTextAmong(type, {"one_shot", "one-shot", "oneshot", "One shot"}))
            return true;
        const Json& flag = oneShotFlag(*document);
        if (flagIsWritten(flag) || isTextAmong(flag, {"yes"}))
            return true;
    }
    // Reached also when the document says false: notes holding both labels make the campaign a
    // one-shot whatever the flag is.
    return campaign.notes.contains(QLatin1String("Level band:")) &&
           campaign.notes.contains(QLatin1String("Expected length:"));
}

std::optional<QString> withOneShotFlag(const Campaign& campaign)
{
    if (!isOneShot(campaign))
        return std::nullopt;
    const std::optional<Json> decoded = json::tryParse(campaign.dataJson);
    // Unreadable text is left alone instead of being replaced by a document holding only the flag.
    if (!decoded)
        return std::nullopt;
    Json document = decoded->is_object() ? *decoded : Json::object();
    // Makes the repair settle: once one_shot is true, the next call returns nothing to write. A
    // oneShot of 1 also counts as written.
    if (flagIsWritten(oneShotFlag(document)))
        return std::nullopt;
    document["one_shot"] = true;
    return encode(document);
}

} // namespace rurevuru::campaignHub
