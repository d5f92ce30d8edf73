#pragma once

#include <string>
#include <string_view>

namespace rurevuru::json {

// Appends to `out` the compact text of the value `text` holds, exactly as dumpCompact of
// its parse would write it, by copying the text without its whitespace, when that copy is
// all it takes: strict JSON no deeper than maxNesting, valid UTF-8, strings escaped the way
// dumpCompact escapes them, whole numbers written the way it writes them (no fraction, no
// exponent, no leading zero, at most 18 digits), and not null. Anything else (a fraction,
// "\u00e9", "\/", a syntax error, null) returns false and leaves `out` as it was: the
// caller parses and dumps instead. Stored documents are written by dumpCompact, so they
// pass; a push encodes them this way without building a tree of each.
//
// One difference remains: an object that names a key twice keeps both here, where a parse
// keeps the last value. Whoever parses the copy gets the same value either way.
bool appendCompactCopy(std::string& out, std::string_view text);

} // namespace rurevuru::json
