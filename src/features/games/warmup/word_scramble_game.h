/*
 * Declares the widget that shows a scrambled word and passes guesses to the state object it owns.
 */
#pragma once

#include "features/games/game_catalog.h"
#include "features/games/warmup/word_scramble_game_state.h"

#include <QWidget>

namespace rurevuru {

class AppTextField;
class RandomSource;
class TextLabel;

// Word scramble: find the word behind the shuffled letters.
class WordScrambleGame : public QWidget
{
    Q_OBJECT

public:
    // The state keeps random by reference and draws from it on each deal, so it must outlive this
    // widget.
    WordScrambleGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const WordScrambleGameState& state() const { return m_state; }

private:
    QWidget* buildContent();
    void refresh();

    WordScrambleGameState m_state;
    TextLabel* m_scrambled = nullptr;
    AppTextField* m_guess = nullptr;
    TextLabel* m_feedback = nullptr;
};

} // namespace rurevuru
