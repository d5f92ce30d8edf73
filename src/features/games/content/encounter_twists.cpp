/*
 * Supplies six complications for a roadside encounter from one shared list.
 */
#include "features/games/content/encounter_twists.h"

namespace rurevuru {

const QStringList& encounterTwists()
{
    // Unlike the foes and terrains, these are whole sentences with their own full stop.
    static const QStringList texts = {
        QStringLiteral("One foe is desperate to surrender."),
        QStringLiteral("Reinforcements arrive in 3 rounds."),
        QString::fromUtf8("The ground is unstable\u2014difficult terrain expands."),
        QStringLiteral("A civilian is caught in the middle."),
        QStringLiteral("Weather turns violent mid-fight."),
        QStringLiteral("The true threat is watching, not fighting."),
    };
    return texts;
}

} // namespace rurevuru
