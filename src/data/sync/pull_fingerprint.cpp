/*
 * Turns JSON values into 128-bit fingerprints, and takes those of an account snapshot list by
 * list, with characters and NPCs also row by row. Hasher walks a value recursively and writes
 * tags, lengths and short texts into a buffer; the buffer and long texts then go through
 * stableHash, each piece seeded with the result of the one before. Where the pieces are cut
 * therefore shapes the result, as do the constants: changing either makes fingerprints already
 * kept in the store stop matching. prepareSnapshot changes the snapshot before it hashes anything.
 */
#include "data/sync/pull_fingerprint.h"

#include "data/json/json_util.h"
#include "data/sync/pull_values.h"

#include <QSet>
#include <QtEndian>
#include <cstring>
#include <string>

namespace rurevuru::pull {
namespace {

// Fingerprints are kept in the store file and compared with the next process's, so the hash
// must not depend on the process: Qt's own byte hash mixes in a seed chosen at random per
// process. This one is a multiply-fold hash in the manner of wyhash, 16 bytes a step.
constexpr std::uint64_t kSecret[4] = {0xa0761d6478bd642fULL, 0xe7037ed1a0b428dbULL, 0x8ebc6af09c88c6e3ULL,
                                      0x589965cc75374cc3ULL};

// The 128-bit product of a and b: its low half into a, its high half into b.
void multiply(std::uint64_t& a, std::uint64_t& b)
{
#if defined(__SIZEOF_INT128__)
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    a = std::uint64_t(product);
    b = std::uint64_t(product >> 64);
#else
    // Long multiplication on 32-bit halves, which has to give the same halves as the branch above.
    // With a = b = 2^32 only aHigh * bHigh is nonzero, so a becomes 0 and b becomes 1.
    const std::uint64_t aLow = a & 0xffffffffULL, aHigh = a >> 32, bLow = b & 0xffffffffULL, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
    // Three terms below 2^32 cannot overflow 64 bits; their carry, at most 2, goes into the high
    // half through middle >> 32.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xffffffffULL) + (highLow & 0xffffffffULL);
    a = (lowLow & 0xffffffffULL) | (middle << 32);
    b = aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
#endif
}

std::uint64_t foldedProduct(std::uint64_t a, std::uint64_t b)
{
    multiply(a, b);
    return a ^ b;
}

std::uint64_t read64(const unsigned char* p)
{
    // p needs no alignment, so the hash may read at any offset.
    return qFromLittleEndian<std::uint64_t>(p);
}

std::uint64_t read32(const unsigned char* p)
{
    // Widened to 64 bits on return, so that the caller can shift it left by 32 without losing it.
    return qFromLittleEndian<std::uint32_t>(p);
}

std::uint64_t stableHash(const char* data, std::size_t size, std::uint64_t seed)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    seed ^= foldedProduct(seed ^ kSecret[0], kSecret[1]);
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (size <= 16) {
        if (size >= 4) {
            // Four overlapping reads cover 4 to 16 bytes. middle is 0 for sizes 4 to 7, 4 for 8 to
            // 15 and 8 for 16: with size 10 the reads start at 0, 4, 6 and 2, which touches each
            // byte and stays inside the input.
            const std::size_t middle = (size >> 3) << 2;
            a = (read32(p) << 32) | read32(p + middle);
            b = (read32(p + size - 4) << 32) | read32(p + size - 4 - middle);
        } else if (size > 0) {
            // The first, middle and last byte are the whole input for 1 to 3 bytes: size 2 reads
            // indexes 0, 1 and 1.
            a = (std::uint64_t(p[0]) << 16) | (std::uint64_t(p[size >> 1]) << 8) | p[size - 1];
        }
    } else {
        std::size_t left = size;
        // Long input runs through three independent lanes, 48 bytes a step, which are folded into
        // one seed afterwards. The loop leaves 1 to 48 bytes: 100 bytes take two steps and leave
        // 4.
        if (left > 48) {
            std::uint64_t second = seed;
            std::uint64_t third = seed;
            do {
                seed = foldedProduct(read64(p) ^ kSecret[1], read64(p + 8) ^ seed);
                second = foldedProduct(read64(p + 16) ^ kSecret[2], read64(p + 24) ^ second);
                third = foldedProduct(read64(p + 32) ^ kSecret[3], read64(p + 40) ^ third);
                p += 48;
                left -= 48;
            } while (left > 48);
            seed ^= second ^ third;
        }
        while (left > 16) {
            seed = foldedProduct(read64(p) ^ kSecret[1], read64(p + 8) ^ seed);
            p += 16;
            left -= 16;
        }
        // The last 16 bytes of the input, overlapping what the loops consumed when fewer are left.
        // With 4 left this reads from p - 12, which is still inside the data because size is above
        // 16 here.
        a = read64(p + left - 16);
        b = read64(p + left - 8);
    }
    a ^= kSecret[1];
    b ^= seed;
    multiply(a, b);
    // The size has to be mixed in: "a", "aa" and "aaa" load the same a above, and only their sizes
    // tell them apart.
    return foldedProduct(a ^ kSecret[0] ^ size, b ^ kSecret[1]);
}

// Feeds a value's bytes through two chained hashes of different seeds, in pieces: a large
// text goes through on its own, small members gather in a buffer first.
class Hasher
{
public:
    void value(const Json& value)
    {
        switch (value.type()) {
        case Json::value_t::object:
            // The count goes ahead of the members so that nesting shows: [["a"],"b"] and
            // [["a","b"]] hold the same texts but give different counts.
            tag('{', value.size());
            for (auto it = value.begin(); it != value.end(); ++it) {
                text(it.key());
                this->value(it.value());
            }
            return;
        case Json::value_t::array:
            tag('[', value.size());
            for (const Json& element : value)
                this->value(element);
            return;
        case Json::value_t::string:
            text(value.get_ref<const std::string&>());
            return;
        case Json::value_t::boolean:
            tag(value.get<bool>() ? 't' : 'f', 0);
            return;
        // The kind of number counts as well: 5 held as signed, unsigned or floating point gives
        // three different fingerprints.
        case Json::value_t::number_integer:
            tag('i', std::uint64_t(value.get<std::int64_t>()));
            return;
        case Json::value_t::number_unsigned:
            tag('u', value.get<std::uint64_t>());
            return;
        case Json::value_t::number_float: {
            const double number = value.get<double>();
            std::uint64_t bits = 0;
            // The bits are copied rather than the number converted, so 0.0 and -0.0 differ.
            std::memcpy(&bits, &number, sizeof bits);
            tag('d', bits);
            return;
        }
        default:
            tag('n', 0);
            return;
        }
    }

    Fingerprint finish()
    {
        // A value without long texts that stays under 4096 buffered bytes has not been hashed at
        // all until here; without this flush such values would share the starting state as their
        // fingerprint.
        flush();
        return {m_low, m_high};
    }

private:
    void tag(char kind, std::uint64_t number)
    {
        m_buffer.push_back(kind);
        m_buffer.append(reinterpret_cast<const char*>(&number), sizeof number);
        if (m_buffer.size() >= 4096)
            flush();
    }
    void text(const std::string& bytes)
    {
        // The length marks where a text ends, so that "ab", "c" and "a", "bc" do not run together
        // into the same bytes.
        tag('s', bytes.size());
        if (bytes.size() < 256) {
            m_buffer += bytes;
            return;
        }
        // The buffered bytes, this text's own tag among them, come before it in the value and must
        // be hashed first.
        flush();
        feed(bytes.data(), bytes.size());
    }
    void flush()
    {
        feed(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }
    void feed(const char* data, std::size_t size)
    {
        // A value that ends in a long text leaves the buffer empty at finish(); no extra round is
        // run for it.
        if (size == 0)
            return;
        m_low = stableHash(data, size, m_low);
        // The constant gives this chain another seed than the first, so that the two halves do not
        // simply repeat each other.
        m_high = stableHash(data, size, m_high ^ 0x9e3779b97f4a7c15ULL);
    }

    std::string m_buffer;
    std::uint64_t m_low = 0x243f6a8885a308d3ULL;
    std::uint64_t m_high = 0x13198a2e03707344ULL;
};

RowFingerprints rowsOf(const Json& list)
{
    RowFingerprints out;
    // Remembers uuids already dropped. Without it a third listing of the same uuid would find no
    // entry and be taken as its only one.
    QSet<QString> repeated;
    for (const Json* row : mapList(list)) {
        const QString uuid = identifier(json::member(*row, "uuid"));
        // A row without a uuid is passed over and leaves `exact` as it is.
        if (uuid.isEmpty() || repeated.contains(uuid))
            continue;
        if (out.rows.contains(uuid)) {
            // Two rows with one uuid leave no single fingerprint to trust, so neither is kept.
            out.rows.remove(uuid);
            repeated.insert(uuid);
            out.exact = false;
            continue;
        }
        out.rows.insert(uuid, fingerprintOf(*row));
    }
    return out;
}

} // namespace

Fingerprint fingerprintOf(const Json& value)
{
    Hasher hasher;
    hasher.value(value);
    return hasher.finish();
}

PulledFingerprints prepareSnapshot(Json& snapshot)
{
    // Must come first: it changes the snapshot, and the fingerprints are to cover the texts that
    // get stored.
    encodeDocuments(snapshot);
    PulledFingerprints prepared;
    const auto list = [&snapshot](const char* key) { return fingerprintOf(json::member(snapshot, key)); };
    prepared.lists[std::size_t(PulledList::characters)] = list("characters");
    prepared.lists[std::size_t(PulledList::campaigns)] = list("campaigns");
    // Copies the campaigns' fingerprint, so it has to follow the line that fills it. Any change in
    // the campaigns list thereby counts as a change of the encounters.
    prepared.lists[std::size_t(PulledList::encounters)] = prepared.of(PulledList::campaigns);
    prepared.lists[std::size_t(PulledList::members)] = list("campaign_members");
    prepared.lists[std::size_t(PulledList::npcs)] = list("npcs");
    prepared.lists[std::size_t(PulledList::sessions)] = list("calendar_sessions");
    prepared.lists[std::size_t(PulledList::pins)] = list("entity_pins");
    prepared.lists[std::size_t(PulledList::contacts)] = list("contacts");
    prepared.lists[std::size_t(PulledList::shared)] = list("shared");
    prepared.lists[std::size_t(PulledList::notifications)] = list("notifications");
    prepared.characters = rowsOf(json::member(snapshot, "characters"));
    prepared.npcs = rowsOf(json::member(snapshot, "npcs"));
    return prepared;
}

} // namespace rurevuru::pull
