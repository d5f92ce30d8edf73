#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

namespace rurevuru {

class ControllerTimer;
class RoutePage;
class RouterHost;
class StateContainer;
class TimerSource;

// Makes the long lists' pages (the character list, the NPC register) in idle time after
// sign-in, once their rows are summarised, so that the first visit to either finds its page
// made, styled, filled and laid out, instead of doing all of that in the turn of the click:
// the first page of its kind in a process pays for its code and its style rules besides. The
// work is cut into steps of a fraction of a frame each (made; put in its stack, styled and filled; laid out),
// one a turn, with a pause between them, and none runs until the user has left mouse and
// keyboard alone for a moment.
// A page the user opens before its turn is made by that visit, as any page is; one opened
// half-made shows as it stands and is left alone from then on. The shell keeps a branch's
// pages once made, so the page made here is the one the visit shows.
class ListPagesWarmup final : public QObject
{
public:
    // After the rows are handed to the workers (ListSummariesWarmup::kDelayMs).
    static constexpr int kDelayMs = 2500;
    // Between two steps.
    static constexpr int kStepMs = 50;
    // How long the user must have left mouse and keyboard alone before a step runs.
    static constexpr int kIdleMs = 1000;
    // Tries made while a list's rows are still being summarised, before giving up until the
    // next sign-in.
    static constexpr int kTries = 20;

    ListPagesWarmup(StateContainer& container, RouterHost& host, TimerSource& timers,
                    QObject* parent = nullptr);
    ~ListPagesWarmup() override;

    // Whether this sign-in's pages are made (or were visited first).
    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sessionChanged();
    void later(int ms);
    void step();
    bool runStep();
    void reset();

    StateContainer& m_container;
    RouterHost& m_host;
    std::unique_ptr<ControllerTimer> m_timer;
    QPointer<RoutePage> m_page;
    int m_next = 0;
    int m_tries = 0;
    bool m_done = false;
    // Input came since the last step was timed.
    bool m_input = false;
};

} // namespace rurevuru
