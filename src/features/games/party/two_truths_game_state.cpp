/*
 * Draws a claim set, shuffles it, and tracks where the lie ended up and what was guessed.
 */
#include "features/games/party/two_truths_game_state.h"

#include "features/games/content/two_truths_sets.h"
#include "features/games/game_random.h"

namespace rurevuru {

TwoTruthsGameState::TwoTruthsGameState(RandomSource& random) : m_random(random)
{
    deal();
}

void TwoTruthsGameState::deal()
{
    const TwoTruthsSet& set = pick(m_random, twoTruthsSets());
    QList<int> order = {0, 1, 2};
    shuffleInPlace(m_random, order);
    for (int shown = 0; shown < 3; ++shown) {
        m_claims.at(shown) = set.claims.at(order.at(shown));
        // The lie's index is translated to the shown order: with order {2, 0, 1} and the set's lie
        // at 0, the lie is shown second and m_lieIndex becomes 1.
        if (order.at(shown) == set.lieIndex)
            m_lieIndex = shown;
    }
    m_picked.reset();
}

void TwoTruthsGameState::choose(int index)
{
    if (m_picked || index < 0 || index >= 3)
        return;
    m_picked = index;
}

} // namespace rurevuru
