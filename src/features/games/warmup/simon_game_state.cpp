/*
 * Plays a sequence of pads step by step and checks the player's presses against it. start() clears
 * the old run and enters nextRound(), which adds a pad and hands over to playStep(); that one goes
 * on through m_step to the end of the sequence, then opens the input. press() lights the pad and
 * sets a timer; judge() compares and, after the last right pad, leads back to nextRound(). A miss
 * ends the chain until start().
 */
#include "features/games/warmup/simon_game_state.h"

#include "platform/random_source.h"
#include "platform/timer_source.h"

#include <algorithm>

namespace rurevuru {

using std::chrono::milliseconds;

SimonGameState::SimonGameState(RandomSource& random, TimerSource& timers)
    : m_random(random), m_timers(timers), m_step(timers.oneShot())
{}

SimonGameState::~SimonGameState() = default;

void SimonGameState::start()
{
    m_step->stop();
    m_sequence.clear();
    m_completedLength = 0;
    m_failed = false;
    nextRound();
}

void SimonGameState::nextRound()
{
    ++m_round;
    // Reached from start() or m_step, not from a press timer, so no timer is destroyed inside its
    // own callback.
    m_presses.clear();
    m_sequence.append(m_random.nextInt(4));
    m_inputIndex = 0;
    m_awaitingInput = false;
    m_playing = true;
    m_failed = false;
    m_litPad = -1;
    changed();
    m_step->start(milliseconds(kLeadInMs), [this] { playStep(0); });
}

void SimonGameState::playStep(int index)
{
    if (index >= m_sequence.size()) {
        m_playing = false;
        m_awaitingInput = true;
        changed();
        return;
    }
    m_litPad = m_sequence[index];
    changed();
    m_step->start(milliseconds(kLitMs), [this, index] {
        m_litPad = -1;
        changed();
        // The dark gap keeps two equal pads in a row apart. A sequence of 3 takes 400 + 3 * (420 +
        // 160) = 2140 ms before input opens.
        m_step->start(milliseconds(kGapMs), [this, index] { playStep(index + 1); });
    });
}

void SimonGameState::press(int pad)
{
    if (!m_awaitingInput || m_playing || pad < 0 || pad > 3)
        return;
    m_litPad = pad;
    changed();
    const int round = m_round;
    auto timer = m_timers.oneShot();
    timer->start(milliseconds(kPressMs), [this, pad, round] { judge(pad, round); });
    m_presses.push_back(std::move(timer));
}

void SimonGameState::judge(int pad, int round)
{
    // A quick second press may have lit another pad by now; that light is left to its own judge().
    if (m_litPad == pad)
        m_litPad = -1;
    if (round != m_round || !m_awaitingInput) {
        changed();
        return;
    }
    if (pad != m_sequence.value(m_inputIndex)) {
        m_awaitingInput = false;
        m_failed = true;
        m_best = std::max(m_best, m_completedLength);
        changed();
        return;
    }
    ++m_inputIndex;
    if (m_inputIndex == m_sequence.size()) {
        m_completedLength = int(m_sequence.size());
        // Presses still waiting for judge() are then only unlit, not counted as misses.
        m_awaitingInput = false;
        m_step->start(milliseconds(kNextRoundMs), [this, round] {
            if (round == m_round)
                nextRound();
        });
    }
    changed();
}

void SimonGameState::changed()
{
    if (m_onChange)
        m_onChange();
}

} // namespace rurevuru
