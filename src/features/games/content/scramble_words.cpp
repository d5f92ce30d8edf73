/*
 * Supplies ten words for the unscrambling game.
 */
#include "features/games/content/scramble_words.h"

namespace rurevuru {

// Names of several words are joined, as in BAGOFHOLDING, so no space gives away a word's end.
const QStringList& scrambleWords()
{
    static const QStringList texts = {
        QStringLiteral("BEHOLDER"),  QStringLiteral("MIMIC"), QStringLiteral("GELATINOUS"),
        QStringLiteral("TARRASQUE"), QStringLiteral("LICH"),  QStringLiteral("OWLBEAR"),
        QStringLiteral("FIREBALL"),  QStringLiteral("WISH"),  QStringLiteral("BAGOFHOLDING"),
        QStringLiteral("WATERDEEP"),
    };
    return texts;
}

} // namespace rurevuru
