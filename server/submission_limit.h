#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <deque>
#include <mutex>

namespace rurevuru::server {

// Bounds what the requests that need no sign-in (feedback, the waiting list, a password
// reset) may store: each address may add a few rows of each kind an hour, so that one
// client cannot fill the disk while the others are still served. Shared by every worker
// of a server; safe to use from any thread.
class SubmissionLimit
{
public:
    static constexpr int kRowsPerWindow = 10;
    static constexpr std::int64_t kWindowMs = std::int64_t(60) * 60 * 1000;

    // 0 when the address may add a row of this kind now, and the row is counted; otherwise
    // how long until it may.
    std::int64_t take(const QString& kind, const QString& peer, std::int64_t nowMs);

private:
    using Times = std::deque<std::int64_t>; // of the rows added within the window, oldest first

    void forgetOld(std::int64_t nowMs);

    std::mutex m_lock;
    QHash<QString, Times> m_added; // by kind and address
};

} // namespace rurevuru::server
