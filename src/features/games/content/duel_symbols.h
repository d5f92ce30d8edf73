#pragma once

#include <QList>
#include <QString>

namespace rurevuru {

// A symbol of the reaction duel: its name and its glyph in the icon font.
struct DuelSymbol
{
    QString name;
    char32_t codepoint;
};

const QList<DuelSymbol>& duelSymbols();

// The symbol of a number; any number outside 0 to 4 is the last one, the mountain.
const DuelSymbol& duelSymbol(int number);

} // namespace rurevuru
