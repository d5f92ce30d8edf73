#pragma once

#include "features/games/game_catalog.h"
#include "features/games/randomizer/encounter_builder_game_state.h"

#include <QWidget>

namespace rurevuru {

class RandomSource;
class TextLabel;

// The encounter builder: a roadside encounter of terrain, foe and twist per roll.
class EncounterBuilderGame : public QWidget
{
    Q_OBJECT

public:
    EncounterBuilderGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const EncounterBuilderGameState& state() const { return m_state; }

private:
    void refresh();

    EncounterBuilderGameState m_state;
    QWidget* m_lines = nullptr;
    TextLabel* m_terrain = nullptr;
    TextLabel* m_foe = nullptr;
    TextLabel* m_twist = nullptr;
};

} // namespace rurevuru
