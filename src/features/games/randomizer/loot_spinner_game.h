#pragma once

#include "features/games/game_catalog.h"
#include "features/games/randomizer/loot_spinner_game_state.h"

#include <QWidget>

namespace rurevuru {

class ChoiceDrawPanel;
class RandomSource;

// The loot spinner: a find of the tier of choice.
class LootSpinnerGame : public QWidget
{
    Q_OBJECT

public:
    LootSpinnerGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const LootSpinnerGameState& state() const { return m_state; }

private:
    void refresh();

    LootSpinnerGameState m_state;
    ChoiceDrawPanel* m_panel = nullptr;
};

} // namespace rurevuru
