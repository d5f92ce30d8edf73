// The pictures' check reads a hub sent as text without reading it into values; against a
// real parse of the same hub within the input limits, it must find the same pictures, and
// call unreadable exactly the hubs the parse refuses. The raw input goes through the check
// as stored text as well, which must stay within it whatever it holds.
#include "data/json/json_input.h"
#include "data/json/json_util.h"
#include "server/hub_pictures.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace rurevuru;

// What a parse finds, as the check did before it read hubs by their members.
std::optional<std::set<QString>> parsedPictures(const std::string& hub)
{
    const std::optional<Json> document = json::tryParse(hub, json::inputLimits(hub.size()));
    if (!document)
        return std::nullopt;
    std::set<QString> used;
    const Json& maps = json::member(*document, "maps");
    for (const Json& map : maps.is_array() ? maps : Json::array())
        if (const Json& id = json::member(map, "image_id"); !id.is_null())
            // The check skips identifiers longer than any picture's.
            if (const QString text = json::textOf(id); text.toUtf8().size() <= 256)
                used.insert(text);
    return used;
}

// Whether the hub may hold a number longer than any picture's identifier, which the
// check skips as an identifier while a parse turns it into a short text.
bool holdsLongNumber(const std::string& hub)
{
    std::size_t run = 0;
    for (const char c : hub) {
        run = std::string_view("0123456789.eE+-").find(c) == std::string_view::npos ? 0 : run + 1;
        if (run > 256)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::set<QString> any;
    (void)server::addTextHubPictures(text, any);

    // The hub as the server stores it: a string, escaped by its dump (text that is not
    // UTF-8 is stored with its bad bytes replaced, and read back so).
    const std::string quoted = json::dumpCompact(Json(std::string(text)));
    const std::string hub = json::parse(quoted).get<std::string>();
    std::set<QString> walked;
    const bool readable =
        server::addTextHubPictures(std::string_view(quoted).substr(1, quoted.size() - 2), walked);
    const std::optional<std::set<QString>> parsed = parsedPictures(hub);
    if (readable && !parsed)
        std::abort(); // read where a parse fails
    // The check refuses more than a parse in three ways only: it counts a name given twice
    // twice against the members an object may hold, which only an input far longer than the
    // fuzzer's can tell; it refuses a number longer than any a hub holds; and it refuses
    // what follows a zero byte, where a parse ends.
    if (!readable && parsed && hub.size() < 40000 && !holdsLongNumber(hub) &&
        hub.find('\0') == std::string::npos)
        std::abort(); // refused where a parse reads
    if (readable && parsed && walked != *parsed && !holdsLongNumber(hub))
        std::abort(); // not the pictures a parse finds
    return 0;
}
