#pragma once

#include <QSet>
#include <QString>

namespace rurevuru {

class RandomSource;

// Word guess: a term in capitals guessed one letter at a time, lost at the sixth miss.
class HangmanGameState
{
public:
    static constexpr int kMaxMisses = 6;

    explicit HangmanGameState(RandomSource& random);

    void deal();
    // Tries a letter; one already tried, or any once the game is won or lost, changes nothing.
    void guess(QChar letter);
    bool won() const;
    bool lost() const { return m_misses >= kMaxMisses; }
    // Whether the letter's button still takes a press.
    bool canGuess(QChar letter) const { return !m_guessed.contains(letter) && !won() && !lost(); }
    // The term with untried letters as "_", letters apart by one space; all of it once lost.
    QString display() const;
    // The line under the term.
    QString status() const;

    const QString& word() const { return m_word; }
    const QSet<QChar>& guessed() const { return m_guessed; }
    int misses() const { return m_misses; }

private:
    RandomSource& m_random;
    QString m_word;
    QSet<QChar> m_guessed;
    int m_misses = 0;
};

} // namespace rurevuru
