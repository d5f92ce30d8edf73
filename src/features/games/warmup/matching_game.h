#pragma once

#include "features/games/game_catalog.h"
#include "features/games/warmup/matching_game_state.h"

#include <QWidget>

namespace rurevuru {

class GameTile;
class RandomSource;
class SectionCard;
class TimerSource;
class TileGrid;

// The matching game: sixteen cards in four columns, turned two at a time to find the pairs.
class MatchingGame : public QWidget
{
    Q_OBJECT

public:
    MatchingGame(const GameInfo& info, RandomSource& random, TimerSource& timers, QWidget* parent = nullptr);

    const MatchingGameState& state() const { return m_state; }
    GameTile* card(int position) const;

private:
    void refresh();

    MatchingGameState m_state;
    SectionCard* m_card = nullptr;
    TileGrid* m_grid = nullptr;
};

} // namespace rurevuru
