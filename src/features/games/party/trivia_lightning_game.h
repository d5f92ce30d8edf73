/*
 * Declares the widget that draws the lightning round from a state object it owns; callers get that
 * state read-only, and the widget's own buttons change it.
 */
#pragma once

#include "features/games/game_catalog.h"
#include "features/games/party/trivia_lightning_game_state.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace rurevuru {

class GameTile;
class RandomSource;
class SectionCard;
class TextLabel;

// Trivia lightning: one multiple-choice question at a time, with a running score.
class TriviaLightningGame : public QWidget
{
    Q_OBJECT

public:
    TriviaLightningGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const TriviaLightningGameState& state() const { return m_state; }
    // Null for an index outside the tiles, since value() falls back to a default.
    GameTile* option(int index) const { return m_options.value(index); }

private:
    QWidget* buildContent();
    void refresh();

    TriviaLightningGameState m_state;
    // The pointers below are filled during construction, before the first refresh() uses them.
    SectionCard* m_card = nullptr;
    TextLabel* m_question = nullptr;
    QList<GameTile*> m_options;
    QPushButton* m_next = nullptr;
};

} // namespace rurevuru
