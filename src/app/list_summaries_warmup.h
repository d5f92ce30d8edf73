#pragma once

#include <QObject>

#include <memory>

namespace rurevuru {

class ControllerTimer;
class StateContainer;
class TimerSource;

// Summarises the long lists' rows (the character list, the NPC register) on workers a moment
// after sign-in, once the window has shown, so that the first visit to either page finds its
// rows ready instead of waiting for the workers behind a spinner. The lists are the ones the
// shell already holds from sign-in on; nothing is read that is not.
class ListSummariesWarmup final : public QObject
{
public:
    // How long after sign-in the rows are summarised: past the start's first frames, and
    // early enough that a list opened a second after sign-in finds its rows summarised (the
    // workers take a few hundred milliseconds for a thousand rows on a busy machine).
    static constexpr int kDelayMs = 600;
    // Tries made while a list has not delivered yet, before giving up until the next sign-in.
    static constexpr int kTries = 10;

    ListSummariesWarmup(StateContainer& container, TimerSource& timers, QObject* parent = nullptr);
    ~ListSummariesWarmup() override;

    // Whether this sign-in's lists have been handed to the workers.
    bool done() const { return m_done; }

private:
    void sessionChanged();
    void prepare();

    StateContainer& m_container;
    std::unique_ptr<ControllerTimer> m_timer;
    bool m_done = false;
    int m_tries = 0;
};

} // namespace rurevuru
