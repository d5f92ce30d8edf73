#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace rurevuru {

class Clock;
class ControllerTimer;
class RandomSource;
class TimerSource;

// The reaction duel: two players wait for the target symbol among decoys; the first tap
// after it shows scores, a tap before it costs a point.
class ReactionDuelGameState
{
public:
    static constexpr int kMinDelayMs = 600;
    static constexpr int kDelaySpreadMs = 1400;
    // The target comes up on 9 draws in 20: exactly 0.45.
    static constexpr int kTargetChances = 9;
    static constexpr int kChanceOutOf = 20;

    ReactionDuelGameState(RandomSource& random, TimerSource& timers, const Clock& clock);
    ~ReactionDuelGameState();

    // Called after every change, the timer's steps included.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // A new round with a new target; the scores stay.
    void startRound();
    // A tap of player A (true) or B; only the first tap of a running round counts.
    void tap(bool playerA);

    int target() const { return m_target; }
    int shown() const { return m_shown; }
    bool live() const { return m_live; }
    bool running() const { return m_running; }
    int scoreA() const { return m_scoreA; }
    int scoreB() const { return m_scoreB; }
    const QString& message() const { return m_message; }

private:
    void scheduleNext();
    void step();
    void changed();

    RandomSource& m_random;
    const Clock& m_clock;
    std::unique_ptr<ControllerTimer> m_timer;
    std::function<void()> m_onChange;
    int m_target = 0;
    int m_shown = 0;
    bool m_live = false;
    bool m_running = false;
    int m_scoreA = 0;
    int m_scoreB = 0;
    QString m_message;
    std::optional<std::int64_t> m_shownAt;
};

} // namespace rurevuru
