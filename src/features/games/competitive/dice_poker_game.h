#pragma once

#include "features/games/competitive/dice_poker_game_state.h"
#include "features/games/game_catalog.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace rurevuru {

class GameTile;
class RandomSource;
class SectionCard;
class TextLabel;

// Dice poker: five dice, keep some, reroll the rest twice, and see the hand.
class DicePokerGame : public QWidget
{
    Q_OBJECT

public:
    DicePokerGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const DicePokerGameState& state() const { return m_state; }
    GameTile* die(int index) const { return m_dice.value(index); }

private:
    QWidget* buildContent();
    void refresh();

    DicePokerGameState m_state;
    SectionCard* m_card = nullptr;
    QList<GameTile*> m_dice;
    TextLabel* m_result = nullptr;
    QPushButton* m_reroll = nullptr;
};

} // namespace rurevuru
