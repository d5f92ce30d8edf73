#pragma once

#include <QList>
#include <QString>

#include <array>

namespace rurevuru {

class RandomSource;

// Dice poker for one: five dice, two rerolls of the dice not held, and the hand they make.
class DicePokerGameState
{
public:
    static constexpr int kDice = 5;
    static constexpr int kRerolls = 2;

    explicit DicePokerGameState(RandomSource& random);

    // Frees every die, rolls all five and names the hand.
    void newHand();
    // Rolls the dice not held while rerolls are left.
    void roll();
    // Keeps or frees a die, at any time.
    void toggle(int die);
    // The name of the hand the five faces make.
    static QString score(const std::array<int, kDice>& dice);

    const std::array<int, kDice>& dice() const { return m_dice; }
    bool held(int die) const { return die >= 0 && die < kDice && m_held[die]; }
    int rerollsLeft() const { return m_rerollsLeft; }
    const QString& result() const { return m_result; }

private:
    RandomSource& m_random;
    std::array<int, kDice> m_dice{1, 1, 1, 1, 1};
    std::array<bool, kDice> m_held{};
    int m_rerollsLeft = kRerolls;
    QString m_result;
};

} // namespace rurevuru
