/*
 * Supplies six places for a roadside encounter from one shared list.
 */
#include "features/games/content/encounter_terrains.h"

namespace rurevuru {

const QStringList& encounterTerrains()
{
    // Being static, the list outlives the call that returns it.
    static const QStringList texts = {
        QStringLiteral("Foggy crossroads"),  QStringLiteral("Collapsed bridge"),
        QStringLiteral("Moonlit orchard"),   QStringLiteral("Salt marsh boardwalk"),
        QStringLiteral("Ruined watchtower"), QStringLiteral("Crowded market alley"),
    };
    return texts;
}

} // namespace rurevuru
