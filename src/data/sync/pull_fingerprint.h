#pragma once

#include "data/json/json_fwd.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace rurevuru::pull {

// The lists of an account snapshot that the apply writes, each into tables of its own.
// Encounters come out of the campaigns' hub documents.
enum class PulledList : std::uint8_t {
    characters,
    campaigns,
    encounters,
    members,
    npcs,
    sessions,
    pins,
    contacts,
    shared,
    notifications,
};
inline constexpr std::size_t pulledListCount = 10;

// 128 bits standing for a value: two values with the same fingerprint are taken to be
// the same value.
struct Fingerprint
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool operator==(const Fingerprint&) const = default;
};

// A value's fingerprint: its kind, and its members in their order, down to every byte of
// every text and every bit of every number.
Fingerprint fingerprintOf(const Json& value);

// The rows of a keyed list by their trimmed uuid. `exact` when each row with a uuid is
// there: none was listed twice.
struct RowFingerprints
{
    QHash<QString, Fingerprint> rows;
    bool exact = true;
};

// What the worker that read a pull's reply learned of it, for the apply on the interface
// thread: each list's fingerprint, and each character's and NPC's.
struct PulledFingerprints
{
    std::array<Fingerprint, pulledListCount> lists;
    RowFingerprints characters;
    RowFingerprints npcs;

    const Fingerprint& of(PulledList list) const { return lists[std::size_t(list)]; }
    // The rows of a list fingerprinted one by one; none for the others.
    const RowFingerprints* rowsOf(PulledList list) const
    {
        return list == PulledList::characters ? &characters : list == PulledList::npcs ? &npcs : nullptr;
    }
};

// Run on the worker that read the reply: the sheets turned into the text they are stored
// as (encodeDocuments), then every list fingerprinted as it will be applied.
PulledFingerprints prepareSnapshot(Json& snapshot);

} // namespace rurevuru::pull
