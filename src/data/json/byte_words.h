#pragma once

#include <cstdint>
#include <cstring>

namespace rurevuru::json {

// Scanning text eight bytes at a time: most of a document is the plain insides of its
// strings, so a word with nothing of interest is passed over whole, and one that may hold
// something goes to a byte-by-byte loop, which decides.
inline constexpr std::uint64_t kByteOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kByteHighs = 0x8080808080808080ULL;

inline std::uint64_t loadWord(const char* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    return word;
}

// High bits set in the result (masked with kByteHighs) exactly when some byte of `word` is
// `byte`.
constexpr std::uint64_t byteMatches(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t diff = word ^ (kByteOnes * byte);
    return (diff - kByteOnes) & ~diff;
}

// The same for a quote or a backslash, the bytes that end a string's plain run.
constexpr std::uint64_t quoteOrBackslashMatches(std::uint64_t word)
{
    return byteMatches(word, '"') | byteMatches(word, '\\');
}

} // namespace rurevuru::json
