#pragma once

#include "data/json/json_input.h"

#include <optional>
#include <string>
#include <string_view>

namespace rurevuru::json::detail {

// One pass over the text that reads it, checks its nesting and its limits, and builds the
// document. Nothing when the text is refused: `why` says why, and `limit` whether it was
// a limit (nesting included) rather than the syntax.
std::optional<Json> readDocument(std::string_view text, const Limits& limits, std::string* why, bool* limit);

} // namespace rurevuru::json::detail
