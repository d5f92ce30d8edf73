// Arbitrary text through the compact copy a push makes of a stored document: whatever it
// copies must be exactly what a parse and a compact dump of the text give (an object that
// names a key twice keeps both, and parses to the same value), and what it refuses it must
// leave unwritten.
#include "data/json/compact_json.h"
#include "data/json/json_util.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rurevuru;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string out = "x";
    if (!json::appendCompactCopy(out, text)) {
        if (out != "x")
            std::abort();
        return 0;
    }
    const std::optional<Json> parsed = json::tryParse(text);
    if (!parsed || parsed->is_null())
        std::abort(); // copied something the client's parse refuses
    const std::string_view copy = std::string_view(out).substr(1);
    const std::string dumped = json::dumpCompact(*parsed);
    if (copy != dumped) {
        // Only a key named twice may make the copy longer than the dump.
        const std::optional<Json> reparsed = json::tryParse(copy);
        if (!reparsed || *reparsed != *parsed || copy.size() <= dumped.size())
            std::abort();
    }
    return 0;
}
