/*
 * Runs a round of word guessing on three values: the term, the tried letters and the miss count.
 * won() and lost() are worked out from these at each call. guess() asks canGuess() first, so a
 * finished round stays as it is until deal().
 */
#include "features/games/warmup/hangman_game_state.h"

#include "features/games/content/hangman_words.h"
#include "features/games/game_random.h"

#include <QStringList>

namespace rurevuru {

HangmanGameState::HangmanGameState(RandomSource& random) : m_random(random)
{
    deal();
}

void HangmanGameState::deal()
{
    m_word = pick(m_random, hangmanWords());
    m_guessed.clear();
    m_misses = 0;
}

void HangmanGameState::guess(QChar letter)
{
    if (!canGuess(letter))
        return;
    m_guessed.insert(letter);
    if (!m_word.contains(letter))
        ++m_misses;
}

bool HangmanGameState::won() const
{
    for (QChar letter : m_word) {
        if (!m_guessed.contains(letter))
            return false;
    }
    return true;
}

QString HangmanGameState::display() const
{
    QStringList shown;
    // With CAT and only A tried this gives _ A _, and after a loss C A T.
    for (QChar letter : m_word)
        shown.append(m_guessed.contains(letter) || lost() ? QString(letter) : QStringLiteral("_"));
    return shown.join(QLatin1Char(' '));
}

QString HangmanGameState::status() const
{
    if (won())
        return QStringLiteral("You got it!");
    if (!lost())
        return QStringLiteral("Pick a letter");
    return QString::fromUtf8("Out of guesses \u2014 it was %1.").arg(m_word);
}

} // namespace rurevuru
