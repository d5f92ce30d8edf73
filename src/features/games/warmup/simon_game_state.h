#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <vector>

namespace rurevuru {

class ControllerTimer;
class RandomSource;
class TimerSource;

// Sequence memory: the game plays a growing sequence of the four pads, then the player
// repeats it. Every wait runs on a timer the state owns, so none outlives it.
class SimonGameState
{
public:
    static constexpr int kLeadInMs = 400;
    static constexpr int kLitMs = 420;
    static constexpr int kGapMs = 160;
    static constexpr int kPressMs = 160;
    static constexpr int kNextRoundMs = 450;

    SimonGameState(RandomSource& random, TimerSource& timers);
    ~SimonGameState();

    // Called after every change, those of the timers included.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // A new run from one pad; the best length stays.
    void start();
    // A press of a pad, judged 160 ms later if its round still awaits input then; ignored
    // unless it is the player's turn.
    void press(int pad);

    const QList<int>& sequence() const { return m_sequence; }
    int inputIndex() const { return m_inputIndex; }
    bool playing() const { return m_playing; }
    bool awaitingInput() const { return m_awaitingInput; }
    int litPad() const { return m_litPad; }
    int completedLength() const { return m_completedLength; }
    int best() const { return m_best; }
    bool failed() const { return m_failed; }

private:
    void nextRound();
    void playStep(int index);
    void judge(int pad, int round);
    void changed();

    RandomSource& m_random;
    TimerSource& m_timers;
    // The playback and the pause before the next round: one chain at a time.
    std::unique_ptr<ControllerTimer> m_step;
    // One per press, so quick presses are judged in the order made.
    std::vector<std::unique_ptr<ControllerTimer>> m_presses;
    std::function<void()> m_onChange;
    QList<int> m_sequence;
    int m_inputIndex = 0;
    bool m_playing = false;
    bool m_awaitingInput = false;
    int m_litPad = -1;
    int m_completedLength = 0;
    int m_best = 0;
    bool m_failed = false;
    // Counts rounds and restarts: a wait of an earlier round never acts on a later one.
    int m_round = 0;
};

} // namespace rurevuru
