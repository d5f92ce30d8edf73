/*
 * Turns failed sign-ins into growing waits, counted in one table by case-folded login and in
 * another by peer address. A caller asks waitMs first, which gives the longer of the two waits,
 * then reports the outcome. A failure counts in both tables, while a success clears the login's
 * record only, so the address keeps its count.
 */
#include "sign_in_throttle.h"

#include <algorithm>

namespace rurevuru::server {

namespace {

// Guesses spread over many names must not grow the tables without end.
constexpr qsizetype kMostRecords = 10000;

} // namespace

std::int64_t SignInThrottle::waitOf(const Records& records, const QString& key, std::int64_t nowMs)
{
    const auto found = records.constFind(key);
    if (found == records.constEnd() || nowMs - found->lastFailureMs > kForgetAfterMs)
        return 0;
    return std::max<std::int64_t>(0, found->blockedUntilMs - nowMs);
}

void SignInThrottle::count(Records& records, const QString& key, std::int64_t nowMs)
{
    // Old records are swept out only once the table is full, so an ordinary failure costs no scan.
    if (records.size() >= kMostRecords)
        forgetOld(records, nowMs);
    if (records.size() >= kMostRecords)
        records.clear();
    Record& record = records[key];
    if (nowMs - record.lastFailureMs > kForgetAfterMs)
        record = Record();
    ++record.failures;
    record.lastFailureMs = nowMs;
    if (record.failures >= kFreeFailures) {
        // The fifth failure waits 1000 ms, the sixth 2000, the ninth 16000; the tenth would be
        // 32000 and is held to 30000. Capping the doublings at 16 keeps the shift from
        // overflowing.
        const int doublings = std::min(record.failures - kFreeFailures, 16);
        record.blockedUntilMs = nowMs + std::min(kLongestWaitMs, kFirstWaitMs << doublings);
    }
}

void SignInThrottle::forgetOld(Records& records, std::int64_t nowMs)
{
    for (auto it = records.begin(); it != records.end();)
        it = nowMs - it->lastFailureMs > kForgetAfterMs ? records.erase(it) : std::next(it);
}

std::int64_t SignInThrottle::waitMs(const QString& login, const QString& peer, std::int64_t nowMs)
{
    std::lock_guard guard(m_lock);
    const std::int64_t byLogin = waitOf(m_logins, login.toCaseFolded(), nowMs);
    return peer.isEmpty() ? byLogin : std::max(byLogin, waitOf(m_peers, peer, nowMs));
}

void SignInThrottle::failed(const QString& login, const QString& peer, std::int64_t nowMs)
{
    std::lock_guard guard(m_lock);
    count(m_logins, login.toCaseFolded(), nowMs);
    if (!peer.isEmpty())
        count(m_peers, peer, nowMs);
}

void SignInThrottle::succeeded(const QString& login)
{
    std::lock_guard guard(m_lock);
    m_logins.remove(login.toCaseFolded());
}

} // namespace rurevuru::server
