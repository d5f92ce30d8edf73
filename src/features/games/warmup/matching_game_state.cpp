/*
 * Keeps the deck, the flags of each card and the positions open in the current move. flip() opens
 * cards; at the second it either marks the pair at once or starts the timer whose hidePair()
 * closes it again. m_busy blocks flips in between, and changed() tells the listener after each
 * step.
 */
#include "features/games/warmup/matching_game_state.h"

#include "features/games/content/matching_words.h"
#include "features/games/game_random.h"
#include "platform/timer_source.h"

#include <algorithm>

namespace rurevuru {

MatchingGameState::MatchingGameState(RandomSource& random, TimerSource& timers)
    : m_random(random), m_hide(timers.oneShot())
{
    deal();
}

MatchingGameState::~MatchingGameState() = default;

void MatchingGameState::deal()
{
    m_hide->stop();
    ++m_deal;
    // The flag lists below have kCards entries, so matchingWords() has to supply 8 words: 8 + 8 =
    // 16.
    m_cards = shuffled(m_random, matchingWords() + matchingWords());
    m_matched = QList<bool>(kCards, false);
    m_faceUp = QList<bool>(kCards, false);
    m_open.clear();
    m_moves = 0;
    m_busy = false;
    changed();
}

void MatchingGameState::flip(int position)
{
    if (position < 0 || position >= m_cards.size())
        return;
    if (m_busy || m_matched[position] || m_faceUp[position] || m_open.size() >= 2)
        return;
    m_faceUp[position] = true;
    m_open.append(position);
    if (m_open.size() < 2) {
        changed();
        return;
    }
    m_busy = true;
    ++m_moves;
    const int first = m_open[0];
    const int second = m_open[1];
    if (m_cards[first] == m_cards[second]) {
        m_matched[first] = true;
        m_matched[second] = true;
        m_open.clear();
        m_busy = false;
        changed();
        return;
    }
    // Reported while both cards are still up, so the second word can be read during the 650 ms
    // before hidePair().
    changed();
    const int deal = m_deal;
    m_hide->start(std::chrono::milliseconds(kHideMs), [this, deal] { hidePair(deal); });
}

void MatchingGameState::hidePair(int deal)
{
    if (deal != m_deal)
        return;
    for (int position : std::as_const(m_open))
        m_faceUp[position] = false;
    m_open.clear();
    m_busy = false;
    changed();
}

bool MatchingGameState::won() const
{
    return std::all_of(m_matched.begin(), m_matched.end(), [](bool matched) { return matched; });
}

void MatchingGameState::changed()
{
    if (m_onChange)
        m_onChange();
}

} // namespace rurevuru
