#pragma once

#include <QString>

#include <optional>

namespace rurevuru {

class RandomSource;

// Higher or lower: guess whether the next rank beats the current one; right guesses build
// a streak, a wrong one ends it, a tie leaves it be.
class HigherLowerGameState
{
public:
    explicit HigherLowerGameState(RandomSource& random);

    void guess(bool higher);

    int current() const { return m_current; }
    int streak() const { return m_streak; }
    const std::optional<QString>& message() const { return m_message; }

private:
    RandomSource& m_random;
    int m_current;
    int m_streak = 0;
    std::optional<QString> m_message;
};

} // namespace rurevuru
