#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rurevuru::server {

// Where the values of some top-level members lie in the text of a JSON object, found by
// reading its structure alone: a reply that carries parts of a stored document copies them
// from its text as they are, without reading the document into values (which costs many
// times its text). A member the object lacks has no span; nothing when the text is not an
// object. Of a key given twice, the last one counts, as when the text is read into values.
// It reads only canonical text, as the server stores it (its own compact dump): a name is
// matched as written between its quotes, so a key written with escapes is not found, and
// text that is not JSON may be read as an object all the same.
std::optional<std::vector<std::optional<std::string_view>>>
memberSpans(std::string_view object, const std::vector<std::string>& names);

// Where each element of a JSON array lies in its text, read the same way; nothing when the
// text is not an array.
std::optional<std::vector<std::string_view>> elementSpans(std::string_view array);

} // namespace rurevuru::server
