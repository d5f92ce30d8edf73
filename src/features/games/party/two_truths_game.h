#pragma once

#include "features/games/game_catalog.h"
#include "features/games/party/two_truths_game_state.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace rurevuru {

class GameTile;
class RandomSource;
class TextLabel;

// Two truths and a lie: three claims, one of them false; the table picks the lie.
class TwoTruthsGame : public QWidget
{
    Q_OBJECT

public:
    TwoTruthsGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const TwoTruthsGameState& state() const { return m_state; }
    GameTile* claim(int index) const { return m_claims.value(index); }

private:
    QWidget* buildContent();
    void refresh();

    TwoTruthsGameState m_state;
    QList<GameTile*> m_claims;
    TextLabel* m_result = nullptr;
    QPushButton* m_another = nullptr;
};

} // namespace rurevuru
