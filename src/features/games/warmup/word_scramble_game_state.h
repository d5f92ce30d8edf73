#pragma once

#include <QString>

#include <optional>

namespace rurevuru {

class RandomSource;

// Word scramble: a word in capitals shown with its letters shuffled; a guess is judged
// without regard to case or spaces.
class WordScrambleGameState
{
public:
    static constexpr int kMaxReshuffles = 20;

    explicit WordScrambleGameState(RandomSource& random);

    // A new word and its scramble; the feedback goes.
    void deal();
    // Judges the guess and keeps the result as the feedback.
    void check(const QString& guess);
    // Trimmed, in capitals, every space removed.
    static QString normalized(const QString& guess);

    const QString& word() const { return m_word; }
    const QString& scrambled() const { return m_scrambled; }
    const std::optional<QString>& feedback() const { return m_feedback; }

private:
    RandomSource& m_random;
    QString m_word;
    QString m_scrambled;
    std::optional<QString> m_feedback;
};

} // namespace rurevuru
