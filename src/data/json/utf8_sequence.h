#pragma once

#include <cstddef>

namespace rurevuru::json {

// The length of the UTF-8 sequence of two to four bytes that starts at `at`, or 0 when the
// bytes before `end` hold none that is well formed: no overlong form, no surrogate, nothing
// past U+10FFFF. Every reader of JSON text checks its strings by this one rule, so a text
// one of them takes is never refused by another.
inline std::size_t utf8SequenceLength(const char* at, const char* end)
{
    const auto byte = [at](std::size_t i) { return static_cast<unsigned char>(at[i]); };
    if (at == end)
        return 0;
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - at) < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

} // namespace rurevuru::json
