/*
 * Holds the duel's six symbols in a fixed order and maps a number to one of them.
 */
#include "features/games/content/duel_symbols.h"

namespace rurevuru {

const QList<DuelSymbol>& duelSymbols()
{
    // clang-format off
    static const QList<DuelSymbol> symbols = {
        {QStringLiteral("Sword"),    char32_t(58035)},
        {QStringLiteral("Shield"),   char32_t(57688)},
        {QStringLiteral("Flame"),    char32_t(57554)},
        {QStringLiteral("Water"),    char32_t(57525)},
        {QStringLiteral("Wind"),     char32_t(57776)},
        {QStringLiteral("Mountain"), char32_t(57905)},
    };
    // clang-format on
    return symbols;
}

const DuelSymbol& duelSymbol(int number)
{
    // Number 4 gives Wind, while 5, 9 and -1 give Mountain. Index 5 must exist, because at() does
    // no fallback.
    return duelSymbols().at(number >= 0 && number <= 4 ? number : 5);
}

} // namespace rurevuru
