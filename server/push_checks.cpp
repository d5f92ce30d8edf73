#include "push_checks.h"

#include "data/json/json_input.h"
#include "data/sync/push_limits.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace rurevuru::server::push_checks {

namespace {

// The fields a pull reads as whole numbers: a JSON number or null, anything else makes the
// client's whole pull fail.
constexpr std::array<const char*, 2> kSessionNumbers = {"link_count", "stars_wishes_count"};
constexpr std::array<const char*, 2> kEncounterNumbers = {"round", "turn_index"};
constexpr std::array<const char*, 7> kCombatantNumbers = {
    "initiative", "ac", "hp", "max_hp", "death_saves_success", "death_saves_fail", "sort_order"};

constexpr std::array<const char*, 7> kLists = {"characters", "campaigns", "npcs",         "calendar_sessions",
                                               "contacts",   "shares",    "notifications"};

bool isWholeNumberOrNull(const Json& value)
{
    return value.is_null() || value.is_number();
}

std::string nameOf(const Json& entry)
{
    const Json& uuid = json::member(entry, "uuid");
    return uuid.is_string() ? uuid.get<std::string>() : std::string("(no uuid)");
}

template <std::size_t N>
std::optional<std::string> numbersOf(const Json& object, const std::array<const char*, N>& fields,
                                     const std::string& where)
{
    for (const char* field : fields)
        if (!isWholeNumberOrNull(json::member(object, field)))
            return where + ": \"" + field + "\" must be a number.";
    return std::nullopt;
}

// The encounters a campaign carries in its hub document, as the pull unpacks them. A hub
// sent as text is a document of its own, read within the limits for its own size: read
// without, a few megabytes of "[]" took hundreds of megabytes.
std::optional<std::string> encountersOf(const Json& campaign, const std::string& where)
{
    const Json& data = json::member(campaign, "data_json");
    std::optional<Json> decoded;
    if (data.is_string()) {
        const std::string& text = data.get_ref<const std::string&>();
        std::string overLimit;
        decoded = json::tryParse(text, json::inputLimits(text.size()), &overLimit);
        if (!overLimit.empty())
            return where + ": \"data_json\" cannot be read: " + overLimit + ".";
    }
    const Json& hub = decoded ? *decoded : data;
    const Json& encounters = json::member(hub, "encounters");
    if (!encounters.is_array())
        return std::nullopt;
    for (const Json& encounter : encounters) {
        if (!encounter.is_object())
            continue;
        const std::string inEncounter = where + " encounter " + nameOf(encounter);
        if (auto problem = numbersOf(encounter, kEncounterNumbers, inEncounter))
            return problem;
        const Json& combatants = json::member(encounter, "combatants");
        for (const Json& combatant : combatants.is_array() ? combatants : Json::array())
            if (combatant.is_object())
                if (auto problem = numbersOf(combatant, kCombatantNumbers, inEncounter + " combatant"))
                    return problem;
    }
    return std::nullopt;
}

// Each entry's result names it by its "uuid", or its "id" when it has none.
std::optional<std::string> keyProblem(std::string_view list, const Json& entry)
{
    const std::string limit = std::to_string(push_limits::maxKeyBytes);
    const Json& uuid = json::member(entry, "uuid");
    if (!uuid.is_null() && !uuid.is_string())
        return std::string(list) + ": \"uuid\" must be a text.";
    if (uuid.is_string() && qsizetype(uuid.get_ref<const std::string&>().size()) > push_limits::maxKeyBytes)
        return std::string(list) + ": \"uuid\" is longer than " + limit + " bytes.";
    if (!uuid.is_null())
        return std::nullopt;
    const Json& id = json::member(entry, "id");
    if (id.is_null() || id.is_number())
        return std::nullopt;
    if (id.is_string() && qsizetype(id.get_ref<const std::string&>().size()) <= push_limits::maxKeyBytes)
        return std::nullopt;
    return std::string(list) + ": \"id\" must be a number or a text of at most " + limit + " bytes.";
}

// The entry as a refusal names it: its list and its "uuid", or its "id" when it has none;
// null when that key could not come back in a result (not a text or a number, too long).
Json namedEntry(const char* list, const Json& entry)
{
    const auto fits = [](const Json& key) {
        return key.is_string() &&
               qsizetype(key.get_ref<const std::string&>().size()) <= push_limits::maxKeyBytes;
    };
    const Json& uuid = json::member(entry, "uuid");
    if (!uuid.is_null())
        return fits(uuid) ? Json{{"list", list}, {"uuid", uuid}} : Json();
    const Json& id = json::member(entry, "id");
    if (id.is_number() || fits(id))
        return Json{{"list", list}, {"id", id}};
    return Json();
}

std::optional<std::string> entryProblem(std::string_view list, const Json& entry)
{
    if (!entry.is_object())
        return std::nullopt; // refused one by one in the results
    const std::string where = std::string(list) + " " + nameOf(entry);
    if (auto problem = keyProblem(list, entry))
        return problem;
    if (nestingOf(entry) > kMaxEntryNesting)
        return where + ": nested too deeply.";
    if (list == "calendar_sessions")
        return numbersOf(entry, kSessionNumbers, where);
    if (list == "campaigns")
        return encountersOf(entry, where);
    return std::nullopt;
}

} // namespace

int nestingOf(const Json& value)
{
    if (!value.is_structured())
        return 0;
    int deepest = 0;
    for (const Json& inner : value)
        if (inner.is_structured())
            deepest = std::max(deepest, nestingOf(inner));
    return deepest + 1;
}

namespace {

// What a text takes between its quotes once written: the quote and the backslash and the
// short escapes take two bytes, other control characters six (\u00XX), every other byte
// itself (no escapes for what is not ASCII).
std::size_t escapedBytes(const std::string& text)
{
    std::size_t bytes = text.size();
    for (const char c : text) {
        switch (c) {
        case '"':
        case '\\':
        case '\b':
        case '\f':
        case '\n':
        case '\r':
        case '\t':
            bytes += 1;
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                bytes += 5;
            break;
        }
    }
    return bytes;
}

std::size_t digitsOf(std::uint64_t number)
{
    std::size_t digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

std::size_t scalarBytes(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return escapedBytes(value.get_ref<const std::string&>()) + 2;
    case Json::value_t::number_unsigned:
        return digitsOf(value.get<std::uint64_t>());
    case Json::value_t::number_integer: {
        const std::int64_t number = value.get<std::int64_t>();
        // The magnitude of the most negative one does not fit its own type.
        return number < 0 ? 1 + digitsOf(std::uint64_t(-(number + 1)) + 1) : digitsOf(std::uint64_t(number));
    }
    case Json::value_t::number_float:
        return json::dumpCompact(value).size(); // its shortest form, as the store writes it
    case Json::value_t::boolean:
        return value.get<bool>() ? 4 : 5;
    default:
        return 4; // null
    }
}

// Adds what the value's compact text, as the store writes it, takes to `bytes`, stopping
// once it is past `limit`.
void addTextBytes(const Json& value, std::size_t limit, std::size_t& bytes)
{
    if (value.is_object()) {
        bytes += 2;
        for (auto it = value.begin(); it != value.end() && bytes <= limit; ++it) {
            // quotes, colon, separator
            bytes += escapedBytes(it.key()) + 3 + (it == value.begin() ? 0 : 1);
            addTextBytes(it.value(), limit, bytes);
        }
    } else if (value.is_array()) {
        bytes += 2;
        for (auto it = value.begin(); it != value.end() && bytes <= limit; ++it) {
            bytes += it == value.begin() ? 0 : 1;
            addTextBytes(*it, limit, bytes);
        }
    } else {
        bytes += scalarBytes(value);
    }
}

} // namespace

bool textLongerThan(const Json& value, std::size_t bytes)
{
    std::size_t counted = 0;
    addTextBytes(value, bytes, counted);
    return counted > bytes;
}

std::optional<Problem> problemOf(const Json& payload)
{
    for (const char* list : kLists) {
        const Json& entries = json::member(payload, list);
        if (entries.is_null())
            continue;
        if (!entries.is_array())
            return Problem{std::string("\"") + list + "\" must be a list.", Json()};
        for (const Json& entry : entries)
            if (auto problem = entryProblem(list, entry))
                return Problem{std::move(*problem), namedEntry(list, entry)};
    }
    // Stored whole, and refused one by one in the results when their shape is wrong.
    for (const auto& [member, bytes] : kSettingLimits) {
        const Json& value = json::member(payload, member);
        if (textLongerThan(value, bytes))
            return Problem{std::string(member) + ": larger than " + std::to_string(bytes / 1024) +
                               " KiB; it holds settings, which are a few kilobytes.",
                           Json()};
        if (nestingOf(value) > kMaxEntryNesting)
            return Problem{std::string(member) + ": nested too deeply.", Json()};
    }
    return std::nullopt;
}

Json Problem::replyBody() const
{
    Json body{{"ok", false}, {"error", message}};
    if (entry.is_object())
        body["entry"] = entry;
    return body;
}

std::string tooManyEntries()
{
    return "A push may carry at most " + std::to_string(push_limits::maxEntries) +
           " entries; send the rest in another push.";
}

} // namespace rurevuru::server::push_checks
