#pragma once

#include "features/games/game_catalog.h"
#include "features/games/randomizer/oracle_game_state.h"

#include <QWidget>

namespace rurevuru {

class AppTextField;
class RandomSource;
class TextLabel;

// The oracle: ask a yes / no question, receive an omen.
class OracleGame : public QWidget
{
    Q_OBJECT

public:
    OracleGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const OracleGameState& state() const { return m_state; }

private:
    void ask();

    OracleGameState m_state;
    AppTextField* m_question = nullptr;
    QWidget* m_omenBox = nullptr;
    TextLabel* m_omen = nullptr;
};

} // namespace rurevuru
