/*
 * Turns JSON text into values and back, and looks into values without throwing on an unexpected
 * kind. The parse and tryParse overloads end in readDocument; parse reports a refusal by
 * exception, tryParse by an empty optional. QString text is converted to UTF-8 first. readObject
 * and readArray build on tryParse and swap a refusal for an empty container.
 */
#include "data/json/json_util.h"

#include "data/json/json_input.h"
#include "data/json/json_reader.h"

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
            // The level is counted before the test, so with a limit of 2 "[[[" stops the scan at
            // its third bracket, while "[[]]" passes.
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closer at depth 0 is ignored; counting it would take the depth below zero and let
            // later openers exceed the limit unnoticed.
            --depth;
        }
    }
    return false;
}

Limits inputLimits(std::size_t textBytes)
{
    return Limits{maxInputMembers, minInputValues + textBytes / inputBytesPerValue,
                  minInputContainers + textBytes / inputBytesPerContainer};
}

Json parse(std::string_view text, const Limits& limits)
{
    std::string why;
    bool limit = false;
    std::optional<Json> value = detail::readDocument(text, limits, &why, &limit);
    if (value)
        return std::move(*value);
    // The flag picks the exception type; either way the message is the reader's own.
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
    // The view below only borrows these bytes, so the array has to stay a named local until the
    // parse returns.
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::optional<Json> tryParse(std::string_view text, const Limits& limits, std::string* problem)
{
    std::string why;
    bool limit = false;
    std::optional<Json> value = detail::readDocument(text, limits, &why, &limit);
    // A syntax error leaves *problem as it was, so a caller reusing one string must clear it to
    // tell the two refusals apart.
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
    // The shared null lives as long as the program, so the returned reference stays valid and
    // lookups can be chained through absent members.
    static const Json null;
    if (!object.is_object())
        return null;
    auto it = object.find(key);
    return it == object.end() ? null : *it;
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
