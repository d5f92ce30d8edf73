#pragma once

#include <QString>

#include <array>
#include <optional>

namespace rurevuru {

class RandomSource;

// Three claims in a shown order, where the lie landed in it, and the table's guess.
class TwoTruthsGameState
{
public:
    explicit TwoTruthsGameState(RandomSource& random);

    // A set drawn from the table, its claims shuffled; no guess yet.
    void deal();
    // The table's guess; only the first one counts until the next deal.
    void choose(int index);

    const std::array<QString, 3>& claims() const { return m_claims; }
    int lieIndex() const { return m_lieIndex; }
    const std::optional<int>& picked() const { return m_picked; }

private:
    RandomSource& m_random;
    std::array<QString, 3> m_claims;
    int m_lieIndex = 0;
    std::optional<int> m_picked;
};

} // namespace rurevuru
