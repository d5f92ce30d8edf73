/*
 * Holds the board as one list in reading order and deals, checks and slides it. deal() shuffles
 * until solvable() accepts the board. tap() swaps a tile with the 0 beside it and fixes the end
 * time once solved() is true.
 */
#include "features/games/warmup/puzzle_game_state.h"

#include "features/games/game_random.h"
#include "platform/clock.h"

#include <cstdlib>

namespace rurevuru {

PuzzleGameState::PuzzleGameState(RandomSource& random, const Clock& clock) : m_random(random), m_clock(clock)
{
    deal();
}

QList<int> PuzzleGameState::goal(int size)
{
    QList<int> tiles;
    for (int value = 1; value < size * size; ++value)
        tiles.append(value);
    tiles.append(0);
    return tiles;
}

void PuzzleGameState::deal()
{
    m_tiles = goal(m_size);
    do {
        shuffleInPlace(m_random, m_tiles);
    } while (!solvable(m_tiles, m_size) || solved());
    m_moves = 0;
    m_startedAt = m_clock.wallMillis();
    m_finishedAt.reset();
    m_finished = false;
}

void PuzzleGameState::setSize(int size)
{
    if (size != 3 && size != 4)
        return;
    m_size = size;
    deal();
}

bool PuzzleGameState::solvable(const QList<int>& tiles, int size)
{
    int inversions = 0;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        for (qsizetype j = i + 1; j < tiles.size(); ++j) {
            if (tiles[i] != 0 && tiles[j] != 0 && tiles[i] > tiles[j])
                ++inversions;
        }
    }
    // A sideways slide keeps the reading order of the tiles; a vertical one carries a tile past
    // size - 1 others. With size 3 that is 2, so the inversions stay even or odd as they were, and
    // the goal has 0.
    if (size % 2 == 1)
        return inversions % 2 == 0;
    // With size 4 a vertical slide passes 3 tiles and shifts the empty row by one, so the sum
    // keeps its parity. The goal gives 0 + 4 - 3 = 1, which is odd.
    const int emptyRow = int(tiles.indexOf(0)) / size;
    return (inversions + size - emptyRow) % 2 == 1;
}

bool PuzzleGameState::tap(int position)
{
    if (m_finished || position < 0 || position >= m_tiles.size())
        return false;
    const int empty = int(m_tiles.indexOf(0));
    const int row = position / m_size;
    const int column = position % m_size;
    const int emptyRow = empty / m_size;
    const int emptyColumn = empty % m_size;
    // Neighbours in the list need not touch on the board: with size 3, positions 2 and 3 lie in
    // different rows at opposite edges.
    const bool beside = (row == emptyRow && std::abs(column - emptyColumn) == 1) ||
                        (column == emptyColumn && std::abs(row - emptyRow) == 1);
    if (!beside)
        return false;
    m_tiles[empty] = m_tiles[position];
    m_tiles[position] = 0;
    ++m_moves;
    if (solved()) {
        m_finished = true;
        m_finishedAt = m_clock.wallMillis();
    }
    return true;
}

QString PuzzleGameState::elapsed() const
{
    if (!m_startedAt)
        return QStringLiteral("0s");
    // Wall milliseconds, so a change of daylight saving time adds no hour.
    const std::int64_t until = m_finishedAt.value_or(m_clock.wallMillis());
    // A clock set back during the game gives 0, not a negative time; 42900 ms gives 42.
    const std::int64_t seconds = std::max<std::int64_t>(0, until - *m_startedAt) / 1000;
    return QStringLiteral("%1s").arg(seconds);
}

} // namespace rurevuru
