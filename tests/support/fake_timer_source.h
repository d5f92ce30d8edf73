#pragma once

#include "platform/timer_source.h"
#include "support/fake_seams.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rurevuru::test {

// Timers on a clock that moves only when the test calls advance(): a timer fires when the
// clock reaches its deadline, in deadline order (then in the order they were started).
// A FakeClock handed to moveAlong() moves with it, for code that times itself by the clock
// while its timers tick (animations).
class FakeTimerSource final : public TimerSource
{
public:
    void moveAlong(FakeClock& clock) { m_clock = &clock; }

    struct State
    {
        bool periodic = false;
        bool active = false;
        std::int64_t interval = 0;
        std::int64_t due = 0;
        std::uint64_t order = 0;
        std::function<void()> onTimeout;
    };

    std::unique_ptr<ControllerTimer> oneShot() override { return make(false); }
    std::unique_ptr<ControllerTimer> periodic() override { return make(true); }

    std::int64_t nowMs() const { return m_now; }

    // Moves the clock forward, firing every timer that falls due on the way.
    void advance(std::chrono::milliseconds by)
    {
        const std::int64_t target = m_now + by.count();
        while (auto next = nextDue(target)) {
            moveTo(next->due);
            if (next->periodic)
                next->due += std::max<std::int64_t>(next->interval, 1);
            else
                next->active = false;
            auto onTimeout = next->onTimeout; // the callback may restart this timer
            if (onTimeout)
                onTimeout();
        }
        moveTo(target);
    }

    // The milliseconds left until each running timer fires, soonest first.
    std::vector<std::int64_t> pendingDelays() const
    {
        std::vector<std::int64_t> delays;
        for (const auto& state : m_states)
            if (state->active)
                delays.push_back(state->due - m_now);
        std::sort(delays.begin(), delays.end());
        return delays;
    }
    // The intervals the running timers were started with.
    std::vector<std::int64_t> pendingIntervals() const
    {
        std::vector<std::int64_t> intervals;
        for (const auto& state : m_states)
            if (state->active)
                intervals.push_back(state->interval);
        std::sort(intervals.begin(), intervals.end());
        return intervals;
    }
    int starts() const { return m_starts; }

private:
    class Timer final : public ControllerTimer
    {
    public:
        Timer(FakeTimerSource& source, std::shared_ptr<State> state)
            : m_source(source), m_state(std::move(state))
        {}
        ~Timer() override { m_state->active = false; }
        void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) override
        {
            m_state->interval = interval.count();
            m_state->due = m_source.m_now + interval.count();
            m_state->order = ++m_source.m_order;
            m_state->onTimeout = std::move(onTimeout);
            m_state->active = true;
            ++m_source.m_starts;
        }
        void stop() override { m_state->active = false; }
        bool isActive() const override { return m_state->active; }

    private:
        FakeTimerSource& m_source;
        std::shared_ptr<State> m_state;
    };

    std::unique_ptr<ControllerTimer> make(bool periodic)
    {
        auto state = std::make_shared<State>();
        state->periodic = periodic;
        m_states.push_back(state);
        return std::make_unique<Timer>(*this, state);
    }

    void moveTo(std::int64_t ms)
    {
        if (m_clock)
            m_clock->advanceMillis(ms - m_now);
        m_now = ms;
    }

    std::shared_ptr<State> nextDue(std::int64_t target) const
    {
        std::shared_ptr<State> best;
        for (const auto& state : m_states) {
            if (!state->active || state->due > target)
                continue;
            if (!best || state->due < best->due || (state->due == best->due && state->order < best->order))
                best = state;
        }
        return best;
    }

    std::vector<std::shared_ptr<State>> m_states;
    FakeClock* m_clock = nullptr;
    std::int64_t m_now = 0;
    std::uint64_t m_order = 0;
    int m_starts = 0;
};

} // namespace rurevuru::test
