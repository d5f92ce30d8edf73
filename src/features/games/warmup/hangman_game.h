#pragma once

#include "features/games/game_catalog.h"
#include "features/games/warmup/hangman_game_state.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace rurevuru {

class RandomSource;
class SectionCard;
class TextLabel;

// Word guess: find the term letter by letter with the buttons A to Z before the sixth miss.
class HangmanGame : public QWidget
{
    Q_OBJECT

public:
    HangmanGame(const GameInfo& info, RandomSource& random, QWidget* parent = nullptr);

    const HangmanGameState& state() const { return m_state; }
    QPushButton* letterButton(QChar letter) const;

private:
    QWidget* buildContent();
    void refresh();

    HangmanGameState m_state;
    SectionCard* m_card = nullptr;
    TextLabel* m_term = nullptr;
    TextLabel* m_status = nullptr;
    QList<QPushButton*> m_letters;
};

} // namespace rurevuru
