// Arbitrary text through the parse every document from outside goes through, against the
// library's own parser: the same text is read or refused by both (except text nested past
// our limit, which only ours refuses, as a limit), to the same value of the same kinds.
#include "data/json/json_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool sameKinds(const rurevuru::Json& a, const rurevuru::Json& b)
{
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (!a.is_structured())
        return true;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (!sameKinds(*i, *j))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rurevuru;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const std::optional<Json> ours = json::tryParse(text, json::inputLimits(size), &problem);
    if (json::nestedDeeperThan(text, json::maxNesting)) {
        if (ours || problem != "nesting too deep")
            std::abort();
        return 0;
    }
    const Json theirs = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!ours) {
        // Refused for a limit, or by both.
        if (problem.empty() && !theirs.is_discarded())
            std::abort();
        return 0;
    }
    if (theirs.is_discarded() || ours->dump() != theirs.dump() || !sameKinds(*ours, theirs))
        std::abort();
    return 0;
}
