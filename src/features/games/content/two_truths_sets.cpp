/*
 * Holds three sets for the lie-spotting game, each with three claims and the position of the false
 * one.
 */
#include "features/games/content/two_truths_sets.h"

namespace rurevuru {

// lieIndex counts from zero: the 2 in the first set marks the claim about the sun. Reordering
// claims means updating it.
const QList<TwoTruthsSet>& twoTruthsSets()
{
    // clang-format off
    static const QList<TwoTruthsSet> sets = {
        {{QStringLiteral("The party once bribed a dragon with pastries."),
          QStringLiteral("The map was drawn by a rival wizard."),
          QStringLiteral("Nobody in town has seen the sun in three years.")}, 2},
        {{QString::fromUtf8("The inn\u2019s ale is watered with holy water."),
          QString::fromUtf8("The duke\u2019s steward is a doppelganger."),
          QStringLiteral("The dungeon has only one exit.")}, 2},
        {{QStringLiteral("A party member is secretly nobility."),
          QStringLiteral("The artifact hums in the presence of lies."),
          QStringLiteral("The BBEG was defeated last session (for real).")}, 2},
    };
    // clang-format on
    return sets;
}

} // namespace rurevuru
