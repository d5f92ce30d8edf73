#pragma once

#include "features/games/game_catalog.h"
#include "features/games/party/would_you_rather_game_state.h"

#include <QWidget>

namespace rurevuru {

class RandomSource;
class TextLabel;

// Would you rather: one dilemma at a time for the table to debate.
class WouldYouRatherGame : public QWidget
{
    Q_OBJECT

public:
    WouldYouRatherGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const WouldYouRatherGameState& state() const { return m_state; }

private:
    void refresh();

    WouldYouRatherGameState m_state;
    TextLabel* m_optionA = nullptr;
    TextLabel* m_optionB = nullptr;
};

} // namespace rurevuru
