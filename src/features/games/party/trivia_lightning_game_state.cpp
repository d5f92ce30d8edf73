/*
 * Keeps the question order, the score and the lock that lets a question score once each time it is
 * shown.
 */
#include "features/games/party/trivia_lightning_game_state.h"

#include "features/games/content/trivia_questions.h"
#include "features/games/game_random.h"

namespace rurevuru {

TriviaLightningGameState::TriviaLightningGameState(RandomSource& random) : m_random(random)
{
    reshuffle();
}

void TriviaLightningGameState::reshuffle()
{
    m_order.clear();
    // The order holds indices into triviaQuestions(), not the questions themselves.
    for (int i = 0; i < triviaQuestions().size(); ++i)
        m_order.append(i);
    shuffleInPlace(m_random, m_order);
    m_qi = 0;
    m_correctCount = 0;
    m_askedCount = 0;
    m_picked.reset();
    m_locked = false;
}

const TriviaQuestion& TriviaLightningGameState::current() const
{
    // m_qi keeps growing and wraps here: with 10 questions, m_qi = 10 shows the first one again.
    // The question list must not be empty.
    return triviaQuestions().at(m_order.at(m_qi % m_order.size()));
}

void TriviaLightningGameState::answer(int option)
{
    if (m_locked || option < 0 || option >= int(current().options.size()))
        return;
    m_picked = option;
    m_locked = true;
    ++m_askedCount;
    if (option == current().right)
        ++m_correctCount;
}

void TriviaLightningGameState::next()
{
    // The counts stay as they are; only answer() raises them, so moving on without an answer
    // counts as nothing asked.
    ++m_qi;
    m_picked.reset();
    m_locked = false;
}

} // namespace rurevuru
