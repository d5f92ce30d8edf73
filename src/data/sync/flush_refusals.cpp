#include "data/sync/flush_refusals.h"

#include <algorithm>
#include <utility>

namespace rurevuru {

void FlushRefusals::refused(RowMap row, QString reason)
{
    m_refusals.push_back({std::move(row), std::move(reason)});
}

void FlushRefusals::accepted()
{
    m_acceptedAny = true;
    m_streakFrom = m_refusals.size();
    m_missed = 0;
}

std::size_t FlushRefusals::probeIndex(std::size_t first, std::size_t span) const
{
    if (span == 0)
        return first;
    const int made = std::max(0, streak() - beforeProbing);
    const std::size_t share = std::size_t(std::max(1, probes - made));
    return first + (span - 1) * share / std::size_t(probes);
}

// A flush that took nothing, or stopped on a run of refusals, tells nothing of the records
// of that run: only the refusals before the last push taken are theirs.
std::size_t FlushRefusals::confirmedCount() const
{
    if (!m_acceptedAny || refusesAll())
        return m_streakFrom;
    return m_refusals.size();
}

std::vector<FlushRefusals::Refusal> FlushRefusals::confirmed() const
{
    return {m_refusals.begin(), m_refusals.begin() + std::ptrdiff_t(confirmedCount())};
}

std::vector<FlushRefusals::Refusal> FlushRefusals::unconfirmed() const
{
    return {m_refusals.begin() + std::ptrdiff_t(confirmedCount()), m_refusals.end()};
}

} // namespace rurevuru
