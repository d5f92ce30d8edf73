#include "data/documents/campaign_hub.h"

#include "data/json/json_util.h"
#include "data/store/campaigns.h"
#include "data/store/models.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rurevuru::campaignHub {

namespace {

constexpr std::array<std::string_view, 13> kListsBeforeTravel = {
    "lore",         "society",   "law",    "places",     "timeline",  "quests", "maps",
    "achievements", "reminders", "botany", "horoscopes", "astrology", "music"};
constexpr std::array<std::string_view, 5> kListsAfterTravel = {"campaign_notes", "activity", "gm_questions",
                                                               "safety_messages", "scholarships"};

const Json& valueAt(const Json& object, std::string_view key)
{
    return json::member(object, key);
}

// The first of the keys whose value is present and not null.
const Json& firstPresent(const Json& object, std::initializer_list<std::string_view> keys)
{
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
    return (value.is_number_integer() || value.is_number_unsigned()) && value.get<std::int64_t>() == 1;
}

bool isTextAmong(const Json& value, std::initializer_list<std::string_view> texts)
{
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    for (const std::string_view candidate : texts) {
        if (text == candidate)
            return true;
    }
    return false;
}

const Json& oneShotFlag(const Json& document)
{
    return firstPresent(document, {"one_shot", "oneShot", "is_one_shot"});
}

// "yes" reads as set but is not what the program writes, so the repair replaces it.
bool flagIsWritten(const Json& flag)
{
    return flag == Json(true) || isIntegerOne(flag) || isTextAmong(flag, {"1", "true"});
}

// The top-level values the one-shot rules read, taken from the text without building the
// document: every campaign of the list is judged at each change of its text, and most
// documents are large.
class OneShotKeys final : public nlohmann::json_sax<Json>
{
public:
    Json document = Json::object(); // only the keys read, scalars as they stand
    bool isObject = false;

    bool null() override { return scalar(Json()); }
    bool boolean(bool value) override { return scalar(Json(value)); }
    bool number_integer(number_integer_t value) override { return scalar(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return scalar(Json(value)); }
    bool string(string_t& value) override { return scalar(Json(value)); }
    bool binary(binary_t&) override { return scalar(Json()); }
    bool start_object(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool key(string_t& value) override
    {
        if (m_depth == 1)
            m_key = value;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false;
    }

private:
    static bool wanted(const std::string& key)
    {
        for (const char* name : {"campaign_type", "type", "one_shot", "oneShot", "is_one_shot"}) {
            if (key == name)
                return true;
        }
        return false;
    }
    bool scalar(Json value)
    {
        if (m_depth == 0) {
            ++m_roots; // a document that is a bare value is no object
        } else if (m_depth == 1 && wanted(m_key)) {
            document[m_key] = std::move(value);
        }
        return true;
    }
    bool open(bool object)
    {
        if (m_depth == 0) {
            ++m_roots;
            isObject = object && m_roots == 1;
        } else if (m_depth == 1 && wanted(m_key)) {
            // A list or an object under a key the rules read matches none of them, but it is
            // there, so a later key of the chain is not read.
            document[m_key] = object ? Json::object() : Json::array();
        }
        ++m_depth;
        return true;
    }
    bool close()
    {
        --m_depth;
        return true;
    }

    int m_depth = 0;
    int m_roots = 0;
    std::string m_key;
};

// Whether a top-level key of the text could be one the one-shot rules read. A quick scan
// that checks no syntax: it answers true for any key it cannot judge (one with an escape),
// so false means that rules on type and flag cannot hold whatever the text is.
bool mayHaveOneShotKeys(const QString& text)
{
    static const QStringList names = {QStringLiteral("campaign_type"), QStringLiteral("type"),
                                      QStringLiteral("one_shot"), QStringLiteral("oneShot"),
                                      QStringLiteral("is_one_shot")};
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    int depth = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u']') {
            --depth;
        } else if (c == u'"') {
            const qsizetype start = i + 1;
            bool escaped = false;
            for (++i; i < size && data[i] != u'"'; ++i) {
                if (data[i] == u'\\') {
                    escaped = true;
                    ++i;
                }
            }
            if (depth != 1)
                continue;
            qsizetype next = i + 1;
            while (next < size && data[next].isSpace())
                ++next;
            if (next >= size || data[next] != u':')
                continue; // a value, not a key
            if (escaped)
                return true;
            const QStringView key(data + start, i - start);
            for (const QString& name : names) {
                if (key == name)
                    return true;
            }
        }
    }
    return false;
}

// The one-shot keys of a stored text; nothing when the text is not a JSON object.
std::optional<Json> oneShotKeysOf(const QString& text)
{
    const std::string utf8 = text.toStdString();
    OneShotKeys keys;
    if (!Json::sax_parse(utf8, &keys) || !keys.isObject)
        return std::nullopt;
    return std::move(keys.document);
}

Json travelOf(const Json& input)
{
    Json travel = input.is_object() ? input : Json::object();
    travel["stops"] = asMaps(valueAt(travel, "stops"));
    travel["current_name"] = json::fromQString(textForm(valueAt(travel, "current_name")));
    for (const char* key : {"map_id", "current_stop_id"}) {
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
    if (!decoded || !decoded->is_object())
        return withDefaults(Json::object());
    return withDefaults(*decoded);
}

Json withDefaults(const Json& document)
{
    Json result = document.is_object() ? document : Json::object();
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
    for (const Json& element : value) {
        if (element.is_object())
            list.push_back(element);
    }
    return list;
}

bool isMaps(const Json& value)
{
    return value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const Json& element) { return element.is_object(); });
}

QString encode(const Json& document)
{
    return json::dumpCompactQ(document);
}

QString save(AppDatabase& db, const Campaign& campaign, const Json& document)
{
    const QString text = encode(document);
    store::saveCampaign(db, campaign, text);
    return text;
}

bool isOneShot(const Campaign& campaign)
{
    const std::optional<Json> document =
        mayHaveOneShotKeys(campaign.dataJson) ? oneShotKeysOf(campaign.dataJson) : std::nullopt;
    if (document) {
        const Json& type = firstPresent(*document, {"campaign_type", "type"});
        if (isTextAmong(type, {"one_shot", "one-shot", "oneshot", "One shot"}))
            return true;
        const Json& flag = oneShotFlag(*document);
        if (flagIsWritten(flag) || isTextAmong(flag, {"yes"}))
            return true;
    }
    return campaign.notes.contains(QLatin1String("Level band:")) &&
           campaign.notes.contains(QLatin1String("Expected length:"));
}

std::optional<QString> withOneShotFlag(const Campaign& campaign)
{
    if (!isOneShot(campaign))
        return std::nullopt;
    const std::optional<Json> decoded = json::tryParse(campaign.dataJson);
    if (!decoded)
        return std::nullopt;
    Json document = decoded->is_object() ? *decoded : Json::object();
    if (flagIsWritten(oneShotFlag(document)))
        return std::nullopt;
    document["one_shot"] = true;
    return encode(document);
}

} // namespace rurevuru::campaignHub
