#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <mutex>

namespace rurevuru::server {

// Slows down password guessing. After a few failures for one account name or from one
// address, each further attempt has to wait, and the wait doubles with every failure up to
// a limit. Shared by every worker of a server; safe to use from any thread.
class SignInThrottle
{
public:
    static constexpr int kFreeFailures = 5;
    static constexpr std::int64_t kFirstWaitMs = 1000;
    static constexpr std::int64_t kLongestWaitMs = 30000;
    // A name or address that has not failed for this long starts afresh.
    static constexpr std::int64_t kForgetAfterMs = std::int64_t(15) * 60 * 1000;

    // How long the attempt must still wait; 0 when it may go on. `peer` may be empty.
    std::int64_t waitMs(const QString& login, const QString& peer, std::int64_t nowMs);
    void failed(const QString& login, const QString& peer, std::int64_t nowMs);
    void succeeded(const QString& login);

private:
    struct Record
    {
        int failures = 0;
        std::int64_t lastFailureMs = 0;
        std::int64_t blockedUntilMs = 0;
    };
    using Records = QHash<QString, Record>;

    static std::int64_t waitOf(const Records& records, const QString& key, std::int64_t nowMs);
    static void count(Records& records, const QString& key, std::int64_t nowMs);
    static void forgetOld(Records& records, std::int64_t nowMs);

    std::mutex m_lock;
    Records m_logins;
    Records m_peers;
};

} // namespace rurevuru::server
