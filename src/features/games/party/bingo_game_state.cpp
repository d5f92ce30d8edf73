/*
 * Deals and marks the bingo card; the constructor deals at once, so a card is ready before the
 * first read.
 */
#include "features/games/party/bingo_game_state.h"

#include "features/games/content/bingo_prompts.h"
#include "features/games/game_random.h"

namespace rurevuru {

BingoGameState::BingoGameState(RandomSource& random) : m_random(random)
{
    deal();
}

void BingoGameState::deal()
{
    QList<QString> prompts;
    for (const QString& prompt : bingoPrompts()) {
        if (prompt != QLatin1String(kBingoFree))
            prompts.append(prompt);
    }
    // Takes 24 shuffled prompts; inserting the free square at 12 then moves the last twelve to 13
    // through 24.
    QList<QString> cells = shuffled(m_random, prompts).mid(0, kCells - 1);
    cells.insert(kCentre, QString::fromLatin1(kBingoFree));
    // value() yields an empty text for the trailing cells if the prompts fall short of 24.
    for (int i = 0; i < kCells; ++i)
        m_cells.at(i) = cells.value(i);
    m_marked.fill(false);
    m_marked.at(kCentre) = true;
}

void BingoGameState::toggle(int index)
{
    if (index < 0 || index >= kCells || index == kCentre)
        return;
    m_marked.at(index) = !m_marked.at(index);
}

} // namespace rurevuru
