/*
 * Runs the duel as a chain of one-shot timer steps. startRound() picks a target and schedules
 * step(), which shows decoys and reschedules itself until the target comes up; then it waits. The
 * first tap ends the round either way, and scores carry over into later rounds.
 */
#include "features/games/competitive/reaction_duel_game_state.h"

#include "features/games/content/duel_symbols.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/timer_source.h"

#include <algorithm>

namespace rurevuru {

ReactionDuelGameState::ReactionDuelGameState(RandomSource& random, TimerSource& timers, const Clock& clock)
    : m_random(random), m_clock(clock), m_timer(timers.oneShot()),
      m_message(QStringLiteral("Press Start. Tap when the matching icon appears."))
{}

ReactionDuelGameState::~ReactionDuelGameState() = default;

void ReactionDuelGameState::startRound()
{
    // Drops a step left from the round before, which would otherwise fire into this one.
    m_timer->stop();
    m_target = m_random.nextInt(6);
    m_shown = m_random.nextInt(6);
    m_live = false;
    m_running = true;
    m_message = QString::fromUtf8("Wait for %1\u2026").arg(duelSymbol(m_target).name);
    m_shownAt.reset();
    scheduleNext();
    changed();
}

void ReactionDuelGameState::scheduleNext()
{
    const int delay = kMinDelayMs + m_random.nextInt(kDelaySpreadMs);
    m_timer->start(std::chrono::milliseconds(delay), [this] { step(); });
}

void ReactionDuelGameState::step()
{
    if (!m_running)
        return;
    if (m_random.nextInt(kChanceOutOf) >= kTargetChances) {
        int decoy = m_random.nextInt(6);
        if (decoy == m_target)
            decoy = (decoy + 1) % 6;
        // A decoy must never be the target, so a clash moves on by one, wrapping round: target 5
        // becomes 0.
        m_shown = decoy;
        m_message = QString::fromUtf8("Not yet\u2026");
        scheduleNext();
    } else {
        m_shown = m_target;
        // Nothing is scheduled from here, so the target stays up until a tap or a restart.
        m_live = true;
        m_shownAt = m_clock.wallMillis();
        m_message = QStringLiteral("Tap now!");
    }
    changed();
}

void ReactionDuelGameState::tap(bool playerA)
{
    if (!m_running)
        return;
    m_timer->stop();
    const QString player = playerA ? QStringLiteral("Player A") : QStringLiteral("Player B");
    int& score = playerA ? m_scoreA : m_scoreB;
    if (m_live && m_shownAt) {
        // The wall clock can be set back between the two readings; the floor keeps the time from
        // going negative.
        const std::int64_t ms = std::max<std::int64_t>(0, m_clock.wallMillis() - *m_shownAt);
        ++score;
        m_message = QStringLiteral("%1 hits in %2ms!").arg(player).arg(ms);
    } else {
        // One point less, never below zero; a high score is not cut down to a cap.
        score = std::max(0, score - 1);
        m_message = QString::fromUtf8("%1 jumped early (\u22121).").arg(player);
    }
    m_running = false;
    m_live = false;
    // Comes last, so the listener reads the finished state.
    changed();
}

void ReactionDuelGameState::changed()
{
    if (m_onChange)
        m_onChange();
}

} // namespace rurevuru
