#pragma once

#include "data/json/json_util.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rurevuru {

// A document over one of its limits (json::Limits, or its nesting); the message names the
// limit.
class JsonLimitError : public JsonParseError
{
public:
    using JsonParseError::JsonParseError;
};

namespace json {

// What one document may hold besides its nesting. A document read from outside the
// program (a push the server takes, a reply the client reads, a file being imported) is
// read with inputLimits(); the program's own stored documents with none.
struct Limits
{
    std::size_t maxMembers = std::size_t(-1); // of any one object
    std::size_t maxValues = std::size_t(-1);  // in all, containers included
    // Lists and objects in all: each costs several times a value of its own (its storage
    // is allocated apart), so they are bounded more closely.
    std::size_t maxContainers = std::size_t(-1);
    // Values in the lists directly inside the outer list or object (a push's entries), all
    // lists together; past them the refusal is tooManyEntries. Counted as the text is read,
    // so that countless tiny entries cost no more than the text up to the one too many.
    std::size_t maxEntries = std::size_t(-1);
};

// The refusal of a document past Limits::maxEntries.
inline constexpr const char* tooManyEntries = "its lists carry too many entries";

// The largest sheet the program writes (every list of it filled as far as a player would
// take it; bench_json_parse measures it) has 100 members in its widest object, about
// 10,000 values and 3,000 lists and objects in 155 KB; the documents of a whole account
// take far more text a value. The floors leave a sheet ten times its room; past them,
// values and containers are bounded by the text's size, so that a document held in
// memory costs at most a few times its text however densely it is written.
inline constexpr std::size_t maxInputMembers = 10000;
inline constexpr std::size_t minInputValues = 100000;
inline constexpr std::size_t inputBytesPerValue = 8;
inline constexpr std::size_t minInputContainers = 32768;
inline constexpr std::size_t inputBytesPerContainer = 32;
Limits inputLimits(std::size_t textBytes);

// As json::parse, within the limits: a document past one throws JsonLimitError, as does
// one nested too deep.
Json parse(std::string_view text, const Limits& limits);

// As json::tryParse, within the limits; when the text is over one, `problem` (when given)
// says which, as "an object has more than 10000 members".
std::optional<Json> tryParse(std::string_view text, const Limits& limits, std::string* problem = nullptr);

} // namespace json
} // namespace rurevuru
