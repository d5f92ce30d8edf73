#pragma once

#include <QString>

#include <optional>

namespace rurevuru {

class RandomSource;

// War: each flip draws a rank for the player and one for the foe; the higher wins the trick.
class WarGameState
{
public:
    explicit WarGameState(RandomSource& random);

    void flip();
    void resetScore();

    int youScore() const { return m_you; }
    int foeScore() const { return m_foe; }
    const std::optional<QString>& message() const { return m_message; }

private:
    RandomSource& m_random;
    int m_you = 0;
    int m_foe = 0;
    std::optional<QString> m_message;
};

} // namespace rurevuru
