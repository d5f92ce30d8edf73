/*
 * Holds the texts of the bingo game in one list of 25, enough for a card of five by five. The free
 * square's text comes from kBingoFree and stands last, at index 24, so code that deals the prompts
 * has to keep it apart from the 24 before it.
 */
#include "features/games/content/bingo_prompts.h"

namespace rurevuru {

// The list is built on the first call and then shared. The trailing numbers count from one, so the
// entry marked 20 is at index 19; a new prompt must go before the free text, which has to stay
// last.
const QList<QString>& bingoPrompts()
{
    // clang-format off
    static const QList<QString> prompts = {
        QStringLiteral("Nat 20"),                    // 1
        QStringLiteral("Nat 1"),                     // 2
        QStringLiteral("Failed check"),              // 3
        QStringLiteral("Plot twist"),                // 4
        QStringLiteral("Long rest tease"),           // 5
        QStringLiteral("Someone levels up"),         // 6
        QStringLiteral("Pet steals scene"),          // 7
        QStringLiteral("Bad accent"),                // 8
        QStringLiteral("Rules lawyer"),              // 9
        QStringLiteral("Snack break"),               // 10
        QStringLiteral("TPK scare"),                 // 11
        QStringLiteral("Surprise NPC"),              // 12
        QStringLiteral("Loot argument"),             // 13
        QStringLiteral("Side quest"),                // 14
        QStringLiteral("Critical fail joke"),        // 15
        QStringLiteral("Inspiration awarded"),       // 16
        QStringLiteral("Map confusion"),             // 17
        QStringLiteral("Secret note"),               // 18
        QStringLiteral("Initiative chaos"),          // 19
        QString::fromUtf8("\u201cI attack\u201d"),   // 20
        QStringLiteral("Persuasion spam"),           // 21
        QStringLiteral("Fireball!"),                 // 22
        QStringLiteral("Healing word panic"),        // 23
        QStringLiteral("Session ends mid-fight"),    // 24
        QString::fromLatin1(kBingoFree),
    };
    // clang-format on
    return prompts;
}

} // namespace rurevuru
