#pragma once

#include "features/games/competitive/higher_lower_game_state.h"
#include "features/games/game_catalog.h"

#include <QWidget>

namespace rurevuru {

class RandomSource;
class SectionCard;
class TextLabel;

// Higher or lower: call the next card against the one showing.
class HigherLowerGame : public QWidget
{
    Q_OBJECT

public:
    HigherLowerGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const HigherLowerGameState& state() const { return m_state; }

private:
    void refresh();

    HigherLowerGameState m_state;
    SectionCard* m_card = nullptr;
    TextLabel* m_rank = nullptr;
    TextLabel* m_message = nullptr;
};

} // namespace rurevuru
