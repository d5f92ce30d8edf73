#pragma once

#include <QtGlobal>
#include <atomic>

namespace rurevuru::server {

// The memory that replies waiting for their clients may hold, on all connections together.
// The event loop counts what the connections have queued; a worker about to make a large
// reply reserves its size first, so that replies nobody takes are refused before they are
// made rather than after, and a reply sent from the spool queues each piece only when it
// fits. Safe to use from any thread.
class ReplyRoom
{
public:
    explicit ReplyRoom(qint64 budgetBytes) : m_budget(budgetBytes) {}

    // False when the bytes queued and reserved leave no room for `bytes` more.
    bool reserve(qint64 bytes)
    {
        qint64 reserved = m_reserved.load();
        do {
            if (m_queued.load() + reserved + bytes > m_budget)
                return false;
        } while (!m_reserved.compare_exchange_weak(reserved, reserved + bytes));
        return true;
    }
    void release(qint64 bytes) { m_reserved -= bytes; }
    // Whether `bytes` more fit now, without reserving them: for a piece queued at once, on
    // the thread that counts what is queued.
    bool fits(qint64 bytes) const { return m_queued.load() + m_reserved.load() + bytes <= m_budget; }

    void queuedChanged(qint64 delta) { m_queued += delta; }
    qint64 queued() const { return m_queued.load(); }
    qint64 budget() const { return m_budget; }

private:
    const qint64 m_budget;
    std::atomic<qint64> m_queued{0};
    std::atomic<qint64> m_reserved{0};
};

} // namespace rurevuru::server
