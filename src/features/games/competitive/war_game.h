#pragma once

#include "features/games/competitive/war_game_state.h"
#include "features/games/game_catalog.h"

#include <QWidget>

namespace rurevuru {

class RandomSource;
class SectionCard;
class TextLabel;

// War: flip a card each against the foe; the higher rank wins the trick.
class WarGame : public QWidget
{
    Q_OBJECT

public:
    WarGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const WarGameState& state() const { return m_state; }

private:
    void refresh();

    WarGameState m_state;
    SectionCard* m_card = nullptr;
    TextLabel* m_message = nullptr;
};

} // namespace rurevuru
