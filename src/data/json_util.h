#pragma once

#include "data/json_fwd.h"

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

// A document over one of its limits (json::Limits, or its nesting); the message names the
// limit.
class JsonLimitError : public JsonParseError
{
public:
    using JsonParseError::JsonParseError;
};

namespace json {

// Reading, copying and writing a value recurse once per level, so text nested deeper
// than any of our documents could be would exhaust the stack: parse and tryParse refuse
// it ("nesting too deep") before the parser sees it.
constexpr int maxNesting = 512;

// Whether arrays and objects in the text open more than `limit` levels deep (brackets
// inside strings do not count). A fast scan; it does not check the syntax.
bool nestedDeeperThan(std::string_view text, int limit);

// What one document may hold besides its nesting. A document read from outside the
// program (a push the server takes, a reply the client reads, a file being imported) is
// read with inputLimits(); the program's own stored documents with none.
struct Limits
{
    std::size_t maxMembers = std::size_t(-1); // of any one object
    std::size_t maxValues = std::size_t(-1);  // in all, containers and members included
};

// The widest object of the largest sheet the program writes has a few dozen members and a
// whole account averages well over 16 bytes of text per value; these leave ten times the
// room and more. Values are bounded by the text's size so that a document held in memory
// costs at most a few times its text, however densely it is written.
inline constexpr std::size_t maxInputMembers = 10000;
inline constexpr std::size_t minInputValues = 100000;
inline constexpr std::size_t inputBytesPerValue = 8;
Limits inputLimits(std::size_t textBytes);

// Strict parse: any syntax error becomes a JsonParseError with the parser's message, a
// document past its limits a JsonLimitError. Objects keep their members in the order of
// the text, and a repeated name keeps its first place and its last value. The time taken
// grows with the text, however wide its objects.
Json parse(std::string_view text, const Limits& limits = {});
Json parse(const QString& text);

// Nothing when the text is not JSON, or when it is over its limits (`problem`, when
// given, then says which).
std::optional<Json> tryParse(std::string_view text, const Limits& limits = {},
                             std::string* problem = nullptr);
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
