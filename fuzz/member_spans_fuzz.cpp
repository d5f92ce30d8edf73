// The member scan a pull makes of a stored document, against a real parse: the text is
// read into values within the input limits and dumped compactly, as the server stores a
// document, and memberSpans over that dump must find every top-level member (the span
// reading back to the member's value, written as the dump writes it) and no member the
// object lacks. The raw text goes through the scan too, which must stay within it.
#include "data/json/json_input.h"
#include "data/json/json_util.h"
#include "server/member_spans.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace rurevuru;

// A name the scan can find: one the dump writes as it is, without escapes.
bool writtenAsIs(const std::string& name)
{
    return json::dumpCompact(Json(name)) == "\"" + name + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Any text: the scan reads within it, whatever it finds.
    (void)server::memberSpans(text, {"a", "notes"});

    const std::optional<Json> parsed = json::tryParse(text, json::inputLimits(text.size()));
    if (!parsed || !parsed->is_object())
        return 0;
    const std::string stored = json::dumpCompact(*parsed);
    std::vector<std::string> names;
    for (const auto& [key, value] : parsed->items())
        if (writtenAsIs(key))
            names.push_back(key);
    // And a name the object lacks (or, seldom, one more that it has).
    names.push_back(names.empty() ? std::string("a") : names.front() + "~");
    const auto spans = server::memberSpans(stored, names);
    if (!spans || spans->size() != names.size())
        std::abort(); // the server's own dump of an object is not read as one
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto member = parsed->find(names[i]);
        const std::optional<std::string_view>& span = (*spans)[i];
        if (member == parsed->end()) {
            if (span)
                std::abort(); // found a member the object lacks
            continue;
        }
        if (!span || *span != json::dumpCompact(*member))
            std::abort(); // a member's span is not its value as stored
    }
    return 0;
}
