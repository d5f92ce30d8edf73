/*
 * Supplies six foes for a roadside encounter from one shared list.
 */
#include "features/games/content/encounter_foes.h"

namespace rurevuru {

const QStringList& encounterFoes()
{
    // Built on the first call and kept, so the returned reference stays valid afterwards.
    static const QStringList texts = {
        QStringLiteral("Bandits with a stolen wagon"),    QStringLiteral("A wounded owlbear and its mate"),
        QStringLiteral("Cultists arguing over a ritual"), QStringLiteral("A knight enforcing an old toll"),
        QStringLiteral("Goblin scouts planting traps"),   QStringLiteral("A mimic posing as a milestone"),
    };
    return texts;
}

} // namespace rurevuru
