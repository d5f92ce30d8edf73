/*
 * Draws an omen from the answer table; omen() is empty until the first roll().
 */
#include "features/games/randomizer/oracle_game_state.h"

#include "features/games/content/oracle_answers.h"
#include "features/games/game_random.h"

namespace rurevuru {

OracleGameState::OracleGameState(RandomSource& random) : m_random(random) {}

void OracleGameState::roll()
{
    m_omen = pick(m_random, oracleAnswers());
}

} // namespace rurevuru
