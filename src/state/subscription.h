/*
 * Holds a stop function that runs at most once, on whichever comes first: cancel(), destruction,
 * or assignment of another subscription. Moving hands that duty over.
 */
#pragma once

#include <functional>
#include <utility>

namespace rurevuru {

// Ownership of a running source: destroying (or cancelling) it stops the source.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    ~Subscription() { cancel(); }

    // The exchange leaves the other one empty, so its destructor does not stop the source that
    // moved here.
    Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void cancel()
    {
        // Emptied before the call, so a second or nested cancel() finds nothing to run.
        if (auto cancel = std::exchange(m_cancel, nullptr))
            cancel();
    }

private:
    std::function<void()> m_cancel;
};

} // namespace rurevuru
