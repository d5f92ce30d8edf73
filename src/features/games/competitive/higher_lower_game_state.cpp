/*
 * Draws the next rank, judges the guess against the current one and then makes the drawn rank
 * current, whatever the outcome.
 */
#include "features/games/competitive/higher_lower_game_state.h"

#include "features/games/competitive/card_rank.h"

namespace rurevuru {

HigherLowerGameState::HigherLowerGameState(RandomSource& random)
    : m_random(random), m_current(drawRank(random))
{}

void HigherLowerGameState::guess(bool higher)
{
    const int next = drawRank(m_random);
    const QString label = rankLabel(next);
    // Ties go first: with equal ranks next > m_current is false, and "lower" would otherwise count
    // as right.
    if (next == m_current) {
        m_message = QString::fromUtf8("Tie (%1) \u2014 streak holds at %2.").arg(label).arg(m_streak);
    } else if (higher == (next > m_current)) {
        // With 8 showing and 5 drawn, "lower" compares false with false and scores.
        ++m_streak;
        m_message = QString::fromUtf8("Yes! %1 \u2014 streak %2.").arg(label).arg(m_streak);
    } else {
        m_streak = 0;
        m_message = QString::fromUtf8("Nope \u2014 %1. Streak reset.").arg(label);
    }
    m_current = next;
}

} // namespace rurevuru
