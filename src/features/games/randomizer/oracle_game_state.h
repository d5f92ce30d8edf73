#pragma once

#include <QString>

#include <optional>

namespace rurevuru {

class RandomSource;

// The oracle: an omen for whatever was asked. The question itself is never read, so an
// empty one is answered too.
class OracleGameState
{
public:
    explicit OracleGameState(RandomSource& random);

    void roll();
    const std::optional<QString>& omen() const { return m_omen; }

private:
    RandomSource& m_random;
    std::optional<QString> m_omen;
};

} // namespace rurevuru
