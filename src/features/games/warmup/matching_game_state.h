#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace rurevuru {

class ControllerTimer;
class RandomSource;
class TimerSource;

// The matching game: sixteen face-down cards, each word twice. Turning two cards is one
// move; an equal pair stays up, a different pair turns back after a short look.
class MatchingGameState
{
public:
    static constexpr int kCards = 16;
    static constexpr int kHideMs = 650;

    MatchingGameState(RandomSource& random, TimerSource& timers);
    ~MatchingGameState();

    // Called after every change, the delayed turn back included.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    void deal();
    // Turns a face-down card up; refused while a pair is judged, for a card that is up or
    // matched, and when two cards are already open.
    void flip(int position);
    bool won() const;

    const QList<QString>& cards() const { return m_cards; }
    bool matched(int position) const { return m_matched.value(position); }
    bool faceUp(int position) const { return m_faceUp.value(position); }
    const QList<int>& openCards() const { return m_open; }
    int moves() const { return m_moves; }
    bool busy() const { return m_busy; }

private:
    void changed();
    void hidePair(int deal);

    RandomSource& m_random;
    std::unique_ptr<ControllerTimer> m_hide;
    std::function<void()> m_onChange;
    QList<QString> m_cards;
    QList<bool> m_matched;
    QList<bool> m_faceUp;
    QList<int> m_open;
    int m_moves = 0;
    bool m_busy = false;
    // Which deal a pending turn back belongs to: one from an older deck leaves this one be.
    int m_deal = 0;
};

} // namespace rurevuru
