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
    // carries a single row, oldest first, until one is taken. A refusal names one entry of
    // a push and says nothing of the others, so only a row tried on its own is known to be
    // refused: every row of the flush is tried before it ends, and a valid one goes however
    // many broken ones stand around it. A server refusing everything costs one small push
    // per row after these, and the flush ends once each was tried.
    static constexpr int beforeProbing = 3;

    struct Refusal
    {
        RowMap row;
        QString reason;
    };

    void refused(RowMap row, QString reason);
    // A push of the flush was taken (at least in part): the refusals before it were the
    // records' own.
    void accepted();
    // A row tried on its own that the server refused in its reply's results rather than by
    // name: it tells as much of the server as a refusal.
    void missed() { ++m_missed; }

    bool probing() const { return streak() >= beforeProbing; }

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
