/*
 * Gives games the random source held by the container's platform object.
 */
#include "features/games/game_random.h"

#include "state/platform.h"
#include "state/state_container.h"
#include "state/store_providers.h"

namespace rurevuru {

RandomSource& rng(StateContainer& container)
{
    return container.read(platformProvider).random();
}

} // namespace rurevuru
