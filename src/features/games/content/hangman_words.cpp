/*
 * Supplies eight game terms for the word guess.
 */
#include "features/games/content/hangman_words.h"

namespace rurevuru {

// Terms of two words are written without a space, as in SHORTREST, so each entry is letters only.
const QStringList& hangmanWords()
{
    static const QStringList texts = {
        QStringLiteral("CANTRIP"),    QStringLiteral("INITIATIVE"),    QStringLiteral("SHORTREST"),
        QStringLiteral("LONGREST"),   QStringLiteral("CONCENTRATION"), QStringLiteral("PROFICIENCY"),
        QStringLiteral("MULTICLASS"), QStringLiteral("CRITICAL"),
    };
    return texts;
}

} // namespace rurevuru
