/*
 * Supplies the eight words of the matching game.
 */
#include "features/games/content/matching_words.h"

namespace rurevuru {

// The words must differ from one another, or two pairs would look the same.
const QStringList& matchingWords()
{
    static const QStringList texts = {
        QStringLiteral("Dragon"), QStringLiteral("Wizard"),  QStringLiteral("Potion"),
        QStringLiteral("Sword"),  QStringLiteral("Dungeon"), QStringLiteral("Familiar"),
        QStringLiteral("Scroll"), QStringLiteral("Goblin"),
    };
    return texts;
}

} // namespace rurevuru
