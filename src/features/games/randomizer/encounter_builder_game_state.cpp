/*
 * Draws one entry from each of three tables with a shared random source. The results stay empty
 * until the first roll().
 */
#include "features/games/randomizer/encounter_builder_game_state.h"

#include "features/games/content/encounter_foes.h"
#include "features/games/content/encounter_terrains.h"
#include "features/games/content/encounter_twists.h"
#include "features/games/game_random.h"

namespace rurevuru {

EncounterBuilderGameState::EncounterBuilderGameState(RandomSource& random) : m_random(random) {}

void EncounterBuilderGameState::roll()
{
    // rolled() looks at the terrain alone, so every roll has to set the foe and the twist too.
    m_terrain = pick(m_random, encounterTerrains());
    m_foe = pick(m_random, encounterFoes());
    m_twist = pick(m_random, encounterTwists());
}

} // namespace rurevuru
