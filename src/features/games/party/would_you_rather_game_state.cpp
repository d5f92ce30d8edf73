/*
 * Draws pairs of options from a table with the random source it is given. The constructor draws
 * once, so pair() is filled before the first outside showNext().
 */
#include "features/games/party/would_you_rather_game_state.h"

#include "features/games/content/would_you_rather_pairs.h"
#include "features/games/game_random.h"

namespace rurevuru {

WouldYouRatherGameState::WouldYouRatherGameState(RandomSource& random) : m_random(random)
{
    showNext();
}

std::array<QString, 2> WouldYouRatherGameState::next() const
{
    const WouldYouRatherPair& drawn = pick(m_random, wouldYouRatherPairs());
    return {drawn.optionA, drawn.optionB};
}

} // namespace rurevuru
