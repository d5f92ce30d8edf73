/*
 * Keeps the dice, the held marks and the reroll count, and names the hand. newHand() and roll()
 * both score afresh after changing the dice, so m_result matches the faces shown; toggle() changes
 * no face and needs no scoring.
 */
#include "features/games/competitive/dice_poker_game_state.h"

#include "platform/random_source.h"

#include <algorithm>
#include <functional>

namespace rurevuru {

DicePokerGameState::DicePokerGameState(RandomSource& random) : m_random(random)
{
    newHand();
}

void DicePokerGameState::newHand()
{
    m_held.fill(false);
    m_rerollsLeft = kRerolls;
    for (int& die : m_dice)
        die = m_random.nextInt(6) + 1;
    m_result = score(m_dice);
}

void DicePokerGameState::roll()
{
    if (m_rerollsLeft < 1)
        return;
    for (int i = 0; i < kDice; ++i) {
        if (!m_held[i])
            m_dice[i] = m_random.nextInt(6) + 1;
    }
    --m_rerollsLeft;
    m_result = score(m_dice);
}

void DicePokerGameState::toggle(int die)
{
    if (die >= 0 && die < kDice)
        m_held[die] = !m_held[die];
}

QString DicePokerGameState::score(const std::array<int, kDice>& dice)
{
    // Indexed by face, so slot 0 stays at zero.
    std::array<int, 7> faces{};
    for (int die : dice)
        ++faces[std::clamp(die, 1, 6)];
    std::array<int, 7> counts = faces;
    // Largest group first: 3, 3, 5, 5, 5 becomes 3, 2, 0 and so on, a full house. The face values
    // are lost here, which is why the straight test reads the dice themselves.
    std::sort(counts.begin(), counts.end(), std::greater<>());
    const auto [low, high] = std::minmax_element(dice.begin(), dice.end());
    // Five different faces spanning 4 must be consecutive, as in 2 to 6.
    const bool straight = counts[0] == 1 && *high - *low == 4;
    if (counts[0] == 5)
        return QStringLiteral("Five of a kind");
    if (counts[0] == 4)
        return QStringLiteral("Four of a kind");
    // Must come before the plain three of a kind, which would match too.
    if (counts[0] == 3 && counts[1] == 2)
        return QStringLiteral("Full house");
    if (straight)
        return QStringLiteral("Straight");
    if (counts[0] == 3)
        return QStringLiteral("Three of a kind");
    if (counts[0] == 2 && counts[1] == 2)
        return QStringLiteral("Two pair");
    if (counts[0] == 2)
        return QStringLiteral("Pair");
    return QStringLiteral("High card");
}

} // namespace rurevuru
