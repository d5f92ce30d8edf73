#pragma once

#include "features/games/game_catalog.h"
#include "features/games/party/bingo_game_state.h"

#include <QList>
#include <QWidget>

namespace rurevuru {

class GameTile;
class RandomSource;

// Session bingo: a five-by-five card of things that tend to happen at the table, marked by
// hand as they do.
class BingoGame : public QWidget
{
    Q_OBJECT

public:
    BingoGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const BingoGameState& state() const { return m_state; }
    GameTile* square(int index) const { return m_squares.value(index); }

private:
    QWidget* buildCard();
    void refresh();

    BingoGameState m_state;
    QList<GameTile*> m_squares;
};

} // namespace rurevuru
