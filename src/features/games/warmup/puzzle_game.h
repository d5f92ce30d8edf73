#pragma once

#include "features/games/game_catalog.h"
#include "features/games/warmup/puzzle_game_state.h"

#include <QWidget>

namespace rurevuru {

class AppSelect;
class Clock;
class GameTile;
class RandomSource;
class SectionCard;
class TileGrid;

// The sliding puzzle: a 3 × 3 or 4 × 4 board of numbered tiles to put in order.
class PuzzleGame : public QWidget
{
    Q_OBJECT

public:
    PuzzleGame(const GameInfo& info, RandomSource& random, const Clock& clock, QWidget* parent = nullptr);

    const PuzzleGameState& state() const { return m_state; }
    // The cell at a board position.
    GameTile* tile(int position) const;
    AppSelect* sizeSelect() const { return m_select; }

private:
    void rebuildBoard();
    void refresh();

    PuzzleGameState m_state;
    AppSelect* m_select = nullptr;
    SectionCard* m_card = nullptr;
    TileGrid* m_board = nullptr;
};

} // namespace rurevuru
