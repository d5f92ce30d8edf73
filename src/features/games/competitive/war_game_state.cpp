/*
 * Keeps the score of the war game and the text of its latest flip. Each flip() stands alone: it
 * draws two ranks, gives at most one point and replaces the message.
 */
#include "features/games/competitive/war_game_state.h"

#include "features/games/competitive/card_rank.h"

namespace rurevuru {

WarGameState::WarGameState(RandomSource& random) : m_random(random) {}

void WarGameState::flip()
{
    const int you = drawRank(m_random);
    // The player's rank is drawn first, so with a repeatable source swapping these draws would
    // swap the hands.
    const int foe = drawRank(m_random);
    if (you > foe) {
        ++m_you;
        m_message = QStringLiteral("You %1 beats %2").arg(rankLabel(you), rankLabel(foe));
    } else if (foe > you) {
        ++m_foe;
        m_message = QStringLiteral("Foe %1 beats %2").arg(rankLabel(foe), rankLabel(you));
    } else {
        // A tie scores for neither side and draws no further cards.
        m_message = QStringLiteral("War! Both %1").arg(rankLabel(you));
    }
}

void WarGameState::resetScore()
{
    m_you = 0;
    m_foe = 0;
    m_message.reset();
}

} // namespace rurevuru
