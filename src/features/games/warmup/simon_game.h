/*
 * Puts the sequence game on screen: the widget owns the state, forwards clicks to it and redraws
 * whenever the state reports a change.
 */
#pragma once

#include "features/games/game_catalog.h"
#include "features/games/warmup/simon_game_state.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QPushButton;

namespace rurevuru {

class RandomSource;
class SectionCard;
class TextLabel;
class TimerSource;

// Sequence memory: watch the pads light up in order, then repeat them.
class SimonGame : public QWidget
{
    Q_OBJECT

public:
    SimonGame(const GameInfo& info, RandomSource& random, TimerSource& timers, QWidget* parent = nullptr);

    const SimonGameState& state() const { return m_state; }
    // Null for a number without a pad.
    QAbstractButton* pad(int number) const { return m_pads.value(number); }

private:
    QWidget* buildContent();
    void refresh();

    SimonGameState m_state;
    QPushButton* m_start = nullptr;
    SectionCard* m_card = nullptr;
    // In the order of simonPads(), so the index serves as the pad number.
    QList<QAbstractButton*> m_pads;
    TextLabel* m_broke = nullptr;
};

} // namespace rurevuru
