#include "data/json/json_util.h"

#include "data/json/json_input.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace rurevuru::json {

bool nestedDeeperThan(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

namespace {

constexpr const char* kTooDeep = "nesting too deep";

// Builds a document from the parser's events. The parser's own builder looks a member's
// name up by walking the object's members, so an object of n members costs n² to read;
// this one appends each member, and looks a repeated name up in an index that only wide
// objects get. A repeated name keeps its first place and its last value, as there.
class Builder final : public nlohmann::json_sax<Json>
{
public:
    Builder(Json& root, const Limits& limits) : m_root(root), m_limits(limits) {}

    std::string problem; // a limit the text went past
    std::string syntax;  // the parser's message

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool value) override { return put(Json(value)); }
    bool number_integer(number_integer_t value) override { return put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return put(Json(value)); }
    bool string(string_t& value) override { return put(Json(std::move(value))); }
    bool binary(binary_t& value) override { return put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return open(Json::value_t::object); }
    bool start_array(std::size_t) override { return open(Json::value_t::array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override
    {
        Frame& frame = m_stack.back();
        auto& members = frame.node->get_ref<Json::object_t&>();
        const std::size_t hash =
            frame.indexed || members.size() >= kIndexFrom ? std::hash<std::string_view>()(name) : 0;
        if (Json* repeated = frame.find(members, name, hash)) {
            *repeated = Json();
            m_member = repeated;
            return true;
        }
        if (members.size() >= m_limits.maxMembers)
            return refuse("an object has more than " + std::to_string(m_limits.maxMembers) + " members");
        if (members.size() == members.capacity())
            grow(members);
        members.emplace_back(std::move(name), Json());
        if (frame.indexed)
            frame.index.add(hash);
        m_member = &members.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        syntax = error.what();
        return false;
    }

private:
    // A member's name is const, so the vector's own growth copies each member whole, values
    // and all: every member already read would be copied again at each doubling, deep. Here
    // the names are copied and the values moved, which leaves them where they are.
    static void grow(Json::object_t& members)
    {
        Json::object_t larger;
        larger.reserve(std::max<std::size_t>(4, members.capacity() * 2));
        for (auto& member : members)
            larger.emplace_back(member.first, std::move(member.second));
        members.swap(larger);
    }

    // Below this many members a name is looked for by walking them.
    static constexpr std::size_t kIndexFrom = 16;

    // Where each name of a wide object is, by its hash: open addressing over cells that
    // hold the places of the members, each place plus one (0: an empty cell).
    struct Index
    {
        std::vector<std::uint32_t> cells;
        std::vector<std::size_t> hashes; // of each member, in order

        void add(std::size_t hash)
        {
            hashes.push_back(hash);
            if (hashes.size() * 2 <= cells.size()) {
                put(hashes.size() - 1);
                return;
            }
            cells.assign(std::max<std::size_t>(64, cells.size() * 2), 0);
            for (std::size_t i = 0; i < hashes.size(); ++i)
                put(i);
        }

        void put(std::size_t place)
        {
            const std::size_t mask = cells.size() - 1;
            std::size_t at = hashes[place] & mask;
            while (cells[at] != 0)
                at = (at + 1) & mask;
            cells[at] = std::uint32_t(place + 1);
        }
    };

    struct Frame
    {
        Json* node = nullptr;
        bool indexed = false;
        Index index;

        Json* find(Json::object_t& members, std::string_view name, std::size_t hash)
        {
            if (!indexed && members.size() < kIndexFrom) {
                for (auto& member : members)
                    if (member.first == name)
                        return &member.second;
                return nullptr;
            }
            if (!indexed) {
                for (const auto& member : members)
                    index.add(std::hash<std::string_view>()(member.first));
                indexed = true;
            }
            const std::size_t mask = index.cells.size() - 1;
            for (std::size_t at = hash & mask; index.cells[at] != 0; at = (at + 1) & mask) {
                const std::size_t place = index.cells[at] - 1;
                if (index.hashes[place] != hash)
                    continue;
                if (auto member = members.begin() + std::ptrdiff_t(place); member->first == name)
                    return &member->second;
            }
            return nullptr;
        }
    };

    bool refuse(std::string why)
    {
        problem = std::move(why);
        return false;
    }

    bool counted()
    {
        if (++m_values <= m_limits.maxValues)
            return true;
        return refuse("it holds more than " + std::to_string(m_limits.maxValues) + " values");
    }

    // Where the next value goes: the root, the end of the open array, or the member named last.
    Json* place(Json&& value)
    {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json* node = m_stack.back().node;
        if (node->is_array()) {
            auto& items = node->get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *m_member = std::move(value);
        return m_member;
    }

    bool put(Json&& value)
    {
        if (!counted())
            return false;
        place(std::move(value));
        return true;
    }

    bool open(Json::value_t kind)
    {
        if (m_stack.size() >= std::size_t(maxNesting))
            return refuse(kTooDeep);
        if (!counted())
            return false;
        if (++m_containers > m_limits.maxContainers)
            return refuse("it holds more than " + std::to_string(m_limits.maxContainers) +
                          " lists and objects");
        Json* node = place(Json(kind));
        m_stack.emplace_back();
        m_stack.back().node = node;
        return true;
    }

    bool close()
    {
        m_stack.pop_back();
        return true;
    }

    Json& m_root;
    const Limits& m_limits;
    std::vector<Frame> m_stack;
    Json* m_member = nullptr;
    std::size_t m_values = 0;
    std::size_t m_containers = 0;
};

// The document, or why there is none: a limit (`limit` true) or the parser's message.
std::optional<Json> build(std::string_view text, const Limits& limits, std::string* why, bool* limit)
{
    // Told before any syntax error: text deeper than the limit is never a document of ours.
    if (nestedDeeperThan(text, maxNesting)) {
        *limit = true;
        *why = kTooDeep;
        return std::nullopt;
    }
    Json root;
    Builder builder(root, limits);
    if (Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                        /*strict=*/true, /*ignore_comments=*/false))
        return root;
    *limit = !builder.problem.empty();
    *why = *limit ? std::move(builder.problem) : std::move(builder.syntax);
    return std::nullopt;
}

} // namespace

Limits inputLimits(std::size_t textBytes)
{
    return Limits{maxInputMembers, minInputValues + textBytes / inputBytesPerValue,
                  minInputContainers + textBytes / inputBytesPerContainer};
}

Json parse(std::string_view text, const Limits& limits)
{
    std::string why;
    bool limit = false;
    std::optional<Json> value = build(text, limits, &why, &limit);
    if (value)
        return std::move(*value);
    if (limit)
        throw JsonLimitError(why);
    throw JsonParseError(why);
}

Json parse(std::string_view text)
{
    return parse(text, Limits{});
}

Json parse(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::optional<Json> tryParse(std::string_view text, const Limits& limits, std::string* problem)
{
    std::string why;
    bool limit = false;
    std::optional<Json> value = build(text, limits, &why, &limit);
    if (!value && limit && problem != nullptr)
        *problem = std::move(why);
    return value;
}

std::optional<Json> tryParse(std::string_view text)
{
    return tryParse(text, Limits{});
}

std::optional<Json> tryParse(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return tryParse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

Json readObject(const QString& text)
{
    std::optional<Json> value = tryParse(text);
    if (value && value->is_object())
        return std::move(*value);
    return Json::object();
}

Json readArray(const QString& text)
{
    std::optional<Json> value = tryParse(text);
    if (value && value->is_array())
        return std::move(*value);
    return Json::array();
}

QString textOf(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>());
    return dumpCompactQ(value);
}

QString stringOr(const Json& value, const QString& fallback)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string&>());
    return fallback;
}

const Json& member(const Json& object, std::string_view key)
{
    static const Json null;
    if (!object.is_object())
        return null;
    auto it = object.find(key);
    return it == object.end() ? null : *it;
}

std::string dumpCompact(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void dumpCompactInto(const Json& value, std::string& out)
{
    // What dump() does, into a string of the caller's.
    nlohmann::detail::serializer<Json> serializer(nlohmann::detail::output_adapter<char>(out), ' ',
                                                  Json::error_handler_t::replace);
    serializer.dump(value, false, false, 0);
}

std::string dumpPretty(const Json& value)
{
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

QString dumpCompactQ(const Json& value)
{
    return QString::fromStdString(dumpCompact(value));
}

QString dumpPrettyQ(const Json& value)
{
    return QString::fromStdString(dumpPretty(value));
}

} // namespace rurevuru::json
