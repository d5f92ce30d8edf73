#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace rurevuru {

class Clock;
class RandomSource;

// The sliding puzzle: size × size cells in reading order, tiles 1 to size² − 1 and 0 for the
// empty cell, solved when the tiles are in order with the empty cell last.
class PuzzleGameState
{
public:
    PuzzleGameState(RandomSource& random, const Clock& clock);

    // A shuffled board of the current size that can be solved and is not solved yet.
    void deal();
    // Deals a board of size 3 or 4; other sizes are ignored.
    void setSize(int size);
    // Moves the tile at position into the empty cell when they are side by side (not
    // diagonally); anything else, or any tap once finished, changes nothing. True when a
    // tile moved.
    bool tap(int position);

    // Whether the board can reach the goal by sliding tiles.
    static bool solvable(const QList<int>& tiles, int size);
    static QList<int> goal(int size);
    bool solved() const { return m_tiles == goal(m_size); }
    // Whole seconds since the deal, "42s"; it stops at the finishing move.
    QString elapsed() const;

    int size() const { return m_size; }
    const QList<int>& tiles() const { return m_tiles; }
    int moves() const { return m_moves; }
    bool finished() const { return m_finished; }

private:
    RandomSource& m_random;
    const Clock& m_clock;
    int m_size = 3;
    QList<int> m_tiles;
    int m_moves = 0;
    std::optional<std::int64_t> m_startedAt;
    std::optional<std::int64_t> m_finishedAt;
    bool m_finished = false;
};

} // namespace rurevuru
