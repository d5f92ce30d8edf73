#pragma once

#include "state/tick_source.h"

namespace rurevuru::test {

// A tick source that ticks only when the test calls fire().
class FakeTickSource final : public TickSource
{
public:
    void start(int intervalMs, std::function<void()> onTick) override
    {
        m_intervalMs = intervalMs;
        m_onTick = std::move(onTick);
        m_active = true;
        ++m_starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    // Calls the callback once when active; returns whether it did.
    bool fire()
    {
        if (!m_active)
            return false;
        auto onTick = m_onTick; // the callback may restart the source
        onTick();
        return true;
    }
    int intervalMs() const { return m_intervalMs; }
    int starts() const { return m_starts; }

private:
    std::function<void()> m_onTick;
    int m_intervalMs = 0;
    int m_starts = 0;
    bool m_active = false;
};

} // namespace rurevuru::test
