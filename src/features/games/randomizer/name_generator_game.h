#pragma once

#include "features/games/game_catalog.h"
#include "features/games/randomizer/name_generator_game_state.h"

#include <QWidget>

namespace rurevuru {

class ChoiceDrawPanel;
class RandomSource;

// The name generator: a name of the kind of choice.
class NameGeneratorGame : public QWidget
{
    Q_OBJECT

public:
    NameGeneratorGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const NameGeneratorGameState& state() const { return m_state; }

private:
    void refresh();

    NameGeneratorGameState m_state;
    ChoiceDrawPanel* m_panel = nullptr;
};

} // namespace rurevuru
