/*
 * Wraps the nlohmann parser and serializer for the rest of the program. Text passes the nesting
 * scan first and reaches the library's recursive code only if it is shallow enough. Failures then
 * become a JsonParseError in parse and an empty optional in tryParse. The lenient readers and the
 * QString overloads are thin layers over these two, and the dumps replace bad UTF-8 instead of
 * throwing.
 */
#include "data/json_util.h"

namespace rurevuru::json {

bool nestedDeeperThan(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        // Inside a string only an unescaped quote ends it. In "a\"[" the backslash sets the flag,
        // the quote after it merely clears the flag, and the bracket is not counted.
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

Json parse(std::string_view text)
{
    // This has to come before the library call: a stack overflow cannot be caught as an exception.
    if (nestedDeeperThan(text, maxNesting))
        throw JsonParseError("nesting too deep");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Callers thus need to know one exception type, not the library's own.
        throw JsonParseError(e.what());
    }
}

Json parse(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::optional<Json> tryParse(std::string_view text)
{
    if (nestedDeeperThan(text, maxNesting))
        return std::nullopt;
    // With exceptions off, a syntax error comes back as a discarded value, which must be turned
    // into an empty optional before anyone uses it as JSON.
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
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
    // These arguments must match dumpCompact so both give the same text. The serializer sits in
    // the library's detail namespace, so a library upgrade may change it.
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
