#pragma once

#include "data/json/json_fwd.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rurevuru {

class JsonParseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace json {

// Reading, copying and writing a value recurse once per level, so text nested deeper
// than any of our documents could be would exhaust the stack: parse and tryParse refuse
// it ("nesting too deep") before the parser sees it.
constexpr int maxNesting = 512;

// Whether arrays and objects in the text open more than `limit` levels deep (brackets
// inside strings do not count). A fast scan; it does not check the syntax.
bool nestedDeeperThan(std::string_view text, int limit);

// Strict parse: any syntax error becomes a JsonParseError with the parser's message.
Json parse(std::string_view text);
Json parse(const QString& text);

// Nothing when the text is not JSON.
std::optional<Json> tryParse(std::string_view text);
std::optional<Json> tryParse(const QString& text);

// Lenient readers for stored sub-documents: text that is not JSON, or JSON of another
// kind, reads as an empty object or an empty list.
Json readObject(const QString& text);
Json readArray(const QString& text);

// The text form of a value: a string as it stands, numbers in their shortest decimal
// form (a float keeps its ".0"), true/false, "null" for null, JSON for the rest.
QString textOf(const Json& value);

// A string value as QString; any other kind gives the fallback.
QString stringOr(const Json& value, const QString& fallback = {});

// Member lookup that never throws: a missing key or a non-object gives null.
const Json& member(const Json& object, std::string_view key);

// Dumps never throw: invalid UTF-8 inside strings is replaced with U+FFFD.
std::string dumpCompact(const Json& value);
std::string dumpPretty(const Json& value); // two-space indentation
QString dumpCompactQ(const Json& value);
// The compact dump appended to `out`, whose room a caller dumping many values reuses.
void dumpCompactInto(const Json& value, std::string& out);
// The same for a text, without making a value of it.
void dumpTextInto(std::string_view text, std::string& out);
QString dumpPrettyQ(const Json& value);

inline Json fromQString(const QString& text)
{
    return Json(text.toStdString());
}
inline QString toQString(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace json
} // namespace rurevuru
