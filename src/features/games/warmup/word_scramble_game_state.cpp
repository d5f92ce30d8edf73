/*
 * Picks a word, shuffles its letters and judges guesses against it. The constructor deals, so a
 * word is in place before the first check(), and check() changes only the feedback, so guessing
 * can go on until the next deal.
 */
#include "features/games/warmup/word_scramble_game_state.h"

#include "features/games/content/scramble_words.h"
#include "features/games/game_random.h"

namespace rurevuru {

WordScrambleGameState::WordScrambleGameState(RandomSource& random) : m_random(random)
{
    deal();
}

void WordScrambleGameState::deal()
{
    m_word = pick(m_random, scrambleWords());
    // Starting out equal to the word is what lets the loop below begin.
    m_scrambled = m_word;
    // A short word may keep coming back in order; after the last try it is shown as it is.
    for (int tries = 0; m_scrambled == m_word && tries < kMaxReshuffles; ++tries) {
        QList<QChar> letters(m_word.begin(), m_word.end());
        shuffleInPlace(m_random, letters);
        m_scrambled = QString(letters.constData(), letters.size());
    }
    m_feedback.reset();
}

QString WordScrambleGameState::normalized(const QString& guess)
{
    // For example, " fire ball " becomes "FIREBALL".
    QString result = guess.trimmed().toUpper();
    result.removeIf([](QChar c) { return c.isSpace(); });
    return result;
}

void WordScrambleGameState::check(const QString& guess)
{
    m_feedback = normalized(guess) == m_word ? QStringLiteral("Correct!")
                                             : QString::fromUtf8("Not quite \u2014 try again.");
}

} // namespace rurevuru
