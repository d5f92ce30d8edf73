#pragma once

#include <QList>

#include <optional>

namespace rurevuru {

class RandomSource;
struct TriviaQuestion;

// Multiple-choice questions in a shuffled order that repeats after the last one, with a
// running score. Only a reset draws a new order.
class TriviaLightningGameState
{
public:
    explicit TriviaLightningGameState(RandomSource& random);

    void reshuffle();
    const TriviaQuestion& current() const;
    // Records the first choice for the current question; later ones are ignored.
    void answer(int option);
    void next();

    const QList<int>& order() const { return m_order; }
    int questionIndex() const { return m_qi; }
    int correctCount() const { return m_correctCount; }
    int askedCount() const { return m_askedCount; }
    const std::optional<int>& picked() const { return m_picked; }
    bool locked() const { return m_locked; }

private:
    RandomSource& m_random;
    QList<int> m_order;
    int m_qi = 0;
    int m_correctCount = 0;
    int m_askedCount = 0;
    std::optional<int> m_picked;
    bool m_locked = false;
};

} // namespace rurevuru
