#pragma once

#include <QString>

#include <array>

namespace rurevuru {

class RandomSource;

// The dilemma on screen. Each draw is independent, so a pair may come twice in a row.
class WouldYouRatherGameState
{
public:
    explicit WouldYouRatherGameState(RandomSource& random);

    // A pair drawn from the table: option A, option B.
    std::array<QString, 2> next() const;
    void showNext() { m_pair = next(); }
    const std::array<QString, 2>& pair() const { return m_pair; }

private:
    RandomSource& m_random;
    std::array<QString, 2> m_pair;
};

} // namespace rurevuru
