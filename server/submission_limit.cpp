/*
 * Keeps a sliding window of recent times per kind and address under one lock, sweeping out stale
 * entries when a new key meets a full table.
 */
#include "submission_limit.h"

namespace rurevuru::server {

namespace {

// Requests from countless addresses must not grow the table without end.
constexpr qsizetype kMostAddresses = 10000;

} // namespace

std::int64_t SubmissionLimit::take(const QString& kind, const QString& peer, std::int64_t nowMs)
{
    std::lock_guard guard(m_lock);
    const QString key = kind + QLatin1Char(' ') + peer;
    if (!m_added.contains(key) && m_added.size() >= kMostAddresses) {
        forgetOld(nowMs);
        if (m_added.size() >= kMostAddresses)
            m_added.clear();
    }
    Times& times = m_added[key];
    while (!times.empty() && nowMs - times.front() >= kWindowMs)
        times.pop_front();
    // A refused call is not recorded, so retrying does not lengthen the wait: oldest row at 0, now
    // 3,000,000, gives 600,000 ms.
    if (int(times.size()) >= kRowsPerWindow)
        return times.front() + kWindowMs - nowMs;
    times.push_back(nowMs);
    return 0;
}

void SubmissionLimit::forgetOld(std::int64_t nowMs)
{
    // The back is the newest time; once it expires, the whole entry has.
    for (auto it = m_added.begin(); it != m_added.end();)
        it = it->empty() || nowMs - it->back() >= kWindowMs ? m_added.erase(it) : std::next(it);
}

} // namespace rurevuru::server
