#include "data/sync/pull_fingerprint.h"

#include "data/json/json_util.h"
#include "data/sync/pull_values.h"

#include <QHashFunctions>
#include <QSet>
#include <cstring>
#include <string>

namespace rurevuru::pull {
namespace {

// Feeds a value's bytes through two chained hashes of different seeds, in pieces: a large
// text goes through on its own, small members gather in a buffer first.
class Hasher
{
public:
    void value(const Json& value)
    {
        switch (value.type()) {
        case Json::value_t::object:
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
        case Json::value_t::number_integer:
            tag('i', std::uint64_t(value.get<std::int64_t>()));
            return;
        case Json::value_t::number_unsigned:
            tag('u', value.get<std::uint64_t>());
            return;
        case Json::value_t::number_float: {
            const double number = value.get<double>();
            std::uint64_t bits = 0;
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
        tag('s', bytes.size());
        if (bytes.size() < 256) {
            m_buffer += bytes;
            return;
        }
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
        if (size == 0)
            return;
        m_low = qHashBits(data, size, m_low);
        m_high = qHashBits(data, size, m_high ^ 0x9e3779b97f4a7c15ULL);
    }

    std::string m_buffer;
    std::uint64_t m_low = 0x243f6a8885a308d3ULL;
    std::uint64_t m_high = 0x13198a2e03707344ULL;
};

RowFingerprints rowsOf(const Json& list)
{
    RowFingerprints out;
    QSet<QString> repeated;
    for (const Json* row : mapList(list)) {
        const QString uuid = identifier(json::member(*row, "uuid"));
        if (uuid.isEmpty() || repeated.contains(uuid))
            continue;
        if (out.rows.contains(uuid)) {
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
    encodeDocuments(snapshot);
    PulledFingerprints prepared;
    const auto list = [&snapshot](const char* key) { return fingerprintOf(json::member(snapshot, key)); };
    prepared.lists[std::size_t(PulledList::characters)] = list("characters");
    prepared.lists[std::size_t(PulledList::campaigns)] = list("campaigns");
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
