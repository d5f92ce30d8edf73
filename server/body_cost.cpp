/*
 * Keeps running counts of a body's bytes, values and containers, and turns them into a memory
 * estimate on request. Pieces must be fed in order, as the string and escape state carries over
 * between them.
 */
#include "body_cost.h"

#include "data/json/byte_words.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rurevuru::server {

namespace {

// The first quote or backslash from `at`, eight bytes looked at together: a body is mostly
// the insides of its strings, where nothing else counts.
const char* quoteOrBackslash(const char* at, const char* end)
{
    // Fewer than eight bytes left go to the byte loop, so no load reads past the end.
    while (end - at >= 8 && (json::quoteOrBackslashMatches(json::loadWord(at)) & json::kByteHighs) == 0)
        at += 8;
    while (at < end && *at != '"' && *at != '\\')
        ++at;
    return at;
}

} // namespace

void BodyCost::feed(std::string_view text)
{
    m_bytes += qint64(text.size());
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at < end; ++at) {
        if (m_inString) {
            if (m_escaped) {
                m_escaped = false;
                continue;
            }
            at = quoteOrBackslash(at, end);
            // Leaving here keeps the read below inside the piece; the string stays open for the
            // next one.
            if (at == end)
                break;
            if (*at == '\\')
                m_escaped = true;
            else
                m_inString = false;
            continue;
        }
        const char c = *at;
        switch (c) {
        case '"':
            m_inString = true;
            break;
        case '{':
        case '[':
            ++m_containers;
            ++m_items;
            break;
        case ',':
        case ':':
            ++m_items;
            break;
        default:
            break;
        }
    }
}

qint64 BodyCost::cost() const
{
    const qint64 estimate =
        m_bytes * kBytesPerText + m_items * kBytesPerItem + m_containers * kBytesPerContainer;
    // For "[1,2]", 5 bytes, 2 items and 1 container give 10 + 112 + 64 = 186, capped at 80.
    return std::min(estimate, m_bytes * kMaxBytesPerByte);
}

} // namespace rurevuru::server
