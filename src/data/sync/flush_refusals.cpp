#include "data/sync/flush_refusals.h"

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

// A flush that took nothing tells nothing of its records. One that took something had each
// refused row either named in a push or tried on its own before it ended: they are theirs.
std::size_t FlushRefusals::confirmedCount() const
{
    return m_acceptedAny ? m_refusals.size() : 0;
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
