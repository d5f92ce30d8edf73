#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace rurevuru::server {

// The turn to write, shared by the storages of one server's workers, so that they take
// turns instead of polling SQLite's lock. Small requests (a sign-in, a small push) waiting
// for it go before large ones: a large push's write takes long, so a small writer beside
// several of them waits for the one write under way, never for the others' too.
class WriterGate
{
public:
    // Marks what this thread writes as large while it lives.
    class Large
    {
    public:
        Large() { t_large = true; }
        ~Large() { t_large = false; }
        Large(const Large&) = delete;
        Large& operator=(const Large&) = delete;
    };

    template <typename Rep, typename Period> bool try_lock_for(const std::chrono::duration<Rep, Period>& wait)
    {
        std::unique_lock guard(m_lock);
        const bool large = t_large;
        if (!large)
            ++m_smallWaiting;
        ++m_waiting;
        const bool got =
            m_turn.wait_for(guard, wait, [&] { return !m_held && (!large || m_smallWaiting == 0); });
        --m_waiting;
        if (!large && --m_smallWaiting == 0)
            m_turn.notify_all(); // the large writers waiting behind it may go
        if (got)
            m_held = true;
        return got;
    }

    // How many wait for their turn now.
    int waiting() const
    {
        std::lock_guard guard(m_lock);
        return m_waiting;
    }

    void unlock()
    {
        {
            std::lock_guard guard(m_lock);
            m_held = false;
        }
        m_turn.notify_all();
    }

private:
    static inline thread_local bool t_large = false;
    mutable std::mutex m_lock;
    std::condition_variable m_turn;
    bool m_held = false;
    int m_smallWaiting = 0;
    int m_waiting = 0;
};

} // namespace rurevuru::server
