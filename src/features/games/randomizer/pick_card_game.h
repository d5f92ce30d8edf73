#pragma once

#include "features/games/game_catalog.h"
#include "features/games/randomizer/pick_card_game_state.h"

#include <QWidget>

namespace rurevuru {

class ChoiceDrawPanel;
class RandomSource;

// Pick a card: a prompt from the deck of choice for the table.
class PickCardGame : public QWidget
{
    Q_OBJECT

public:
    PickCardGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const PickCardGameState& state() const { return m_state; }

private:
    void refresh();

    PickCardGameState m_state;
    ChoiceDrawPanel* m_panel = nullptr;
};

} // namespace rurevuru
