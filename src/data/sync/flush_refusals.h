#pragma once

#include "data/store/sqlite_statement.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace rurevuru {

// The entries a server refused a push for by name during one flush, and what they tell of
// the server. Each refused entry is taken out of the push and the rest pushed again, so a
// few broken records never hold back the others. A refusal counts as the record's own once
// the server took other rows of the same flush: it is then set aside until the record
// changes or the user sends it again. A server that took nothing while it refused entry
// after entry refuses what this account sends as such (another version, a read-only
// account): nothing is set aside for it, and the rows go again at the next occasion.
class FlushRefusals
{
public:
    // Refused in a row, with no push of the flush taken between them, before each push
    // carries a single row: a probe, taken from across the rows that were to go, that a
    // server which takes valid rows accepts.
    static constexpr int beforeProbing = 3;
    // Probes refused too before the flush stops: the server is taken to refuse everything.
    static constexpr int probes = 3;

    struct Refusal
    {
        RowMap row;
        QString reason;
    };

    void refused(RowMap row, QString reason);
    // A push of the flush was taken (at least in part): the refusals before it were the
    // records' own.
    void accepted();
    // A probe the server refused in its reply's results rather than by name: it tells as
    // much of the server as a refusal.
    void missed() { ++m_missed; }

    bool probing() const { return streak() >= beforeProbing; }
    bool refusesAll() const { return streak() >= beforeProbing + probes; }
    // Of the `span` rows from `first` the next push would carry, the one the next probe
    // carries: the last, then two thirds and one third of the way.
    std::size_t probeIndex(std::size_t first, std::size_t span) const;

    // At the flush's end: the refusals known to be the records' own, to be set aside, and
    // the others, which go again with the next flush.
    std::vector<Refusal> confirmed() const;
    std::vector<Refusal> unconfirmed() const;
    bool empty() const { return m_refusals.empty(); }

private:
    int streak() const { return int(m_refusals.size() - m_streakFrom) + m_missed; }
    std::size_t confirmedCount() const;

    std::vector<Refusal> m_refusals;
    // The first refusal after the last push taken.
    std::size_t m_streakFrom = 0;
    int m_missed = 0;
    bool m_acceptedAny = false;
};

} // namespace rurevuru
