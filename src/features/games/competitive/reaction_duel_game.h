#pragma once

#include "features/games/competitive/reaction_duel_game_state.h"
#include "features/games/game_catalog.h"

#include <QWidget>

class QPushButton;

namespace rurevuru {

class Clock;
class RandomSource;
class SectionCard;
class TextLabel;
class TimerSource;

// The reaction duel: two players at one screen race to tap when the target symbol shows.
class ReactionDuelGame : public QWidget
{
    Q_OBJECT

public:
    ReactionDuelGame(const GameInfo& info, RandomSource& random, TimerSource& timers, const Clock& clock,
                     QWidget* parent = nullptr);

    const ReactionDuelGameState& state() const { return m_state; }
    // The box with the symbol shown.
    QWidget* symbolBox() const { return m_box; }

private:
    QWidget* buildContent();
    void refresh();

    ReactionDuelGameState m_state;
    QPushButton* m_start = nullptr;
    SectionCard* m_card = nullptr;
    TextLabel* m_message = nullptr;
    QWidget* m_box = nullptr;
    QPushButton* m_playerA = nullptr;
    QPushButton* m_playerB = nullptr;
};

} // namespace rurevuru
