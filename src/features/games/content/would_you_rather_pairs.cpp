/*
 * Holds five dilemmas for the party game, each a pair of options, in one shared list.
 */
#include "features/games/content/would_you_rather_pairs.h"

namespace rurevuru {

// The two options have equal standing, and nothing marks either as right. The list is built on the
// first call, and its reference stays valid afterwards.
const QList<WouldYouRatherPair>& wouldYouRatherPairs()
{
    // clang-format off
    static const QList<WouldYouRatherPair> pairs = {
        {QStringLiteral("Lose all your gold forever"), QString::fromUtf8("Forget your character\u2019s biggest secret")},
        {QStringLiteral("Fight the dragon alone"),     QStringLiteral("Trust the rival party completely")},
        {QStringLiteral("Never roll advantage again"), QStringLiteral("Always roll with disadvantage once per day")},
        {QStringLiteral("Reveal your backstory now"),  QStringLiteral("Let the table invent it")},
        {QStringLiteral("Save the village"),           QStringLiteral("Save the one NPC you love")},
    };
    // clang-format on
    return pairs;
}

} // namespace rurevuru
