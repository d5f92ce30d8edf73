#pragma once

#include <nlohmann/json_fwd.hpp>

namespace rurevuru {

// Key order is part of our formats, so every document is an ordered JSON value.
// An ordered object is a vector underneath: adding a key invalidates references into it.
// Headers that only name the type include this; code that reads or builds a document
// includes data/json_util.h.
using Json = nlohmann::ordered_json;

} // namespace rurevuru
