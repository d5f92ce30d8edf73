#pragma once

#include <QString>

#include <array>

namespace rurevuru {

class RandomSource;

// A five-by-five bingo card: every prompt once in a random order, the free square in the
// centre, always marked. A marking aid only: it looks for no completed line.
class BingoGameState
{
public:
    static constexpr int kCells = 25;
    static constexpr int kCentre = 12;

    explicit BingoGameState(RandomSource& random);

    // A new card with only the centre marked.
    void deal();
    // Marks or unmarks a square; the centre ignores it.
    void toggle(int index);

    const QString& cell(int index) const { return m_cells.at(index); }
    bool marked(int index) const { return m_marked.at(index); }

private:
    RandomSource& m_random;
    std::array<QString, kCells> m_cells;
    std::array<bool, kCells> m_marked{};
};

} // namespace rurevuru
