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
// made, styled, filled and drawn once, instead of doing all of that in the turn of the
// click: the first page of its kind in a process pays for its code, its style rules, its
// glyphs and icons besides. Each page is made, styled and drawn in turns of their own, with
// a pause between them for whatever the user does meanwhile. The shell keeps a branch's
// pages once made, so the page made here is the one the visit shows.
class ListPagesWarmup final : public QObject
{
public:
    // After the rows are handed to the workers (ListSummariesWarmup::kDelayMs).
    static constexpr int kDelayMs = 2500;
    // Between two steps.
    static constexpr int kStepMs = 50;
    // Tries made while a list's rows are still being summarised, before giving up until the
    // next sign-in.
    static constexpr int kTries = 20;

    ListPagesWarmup(StateContainer& container, RouterHost& host, TimerSource& timers,
                    QObject* parent = nullptr);
    ~ListPagesWarmup() override;

    // Whether this sign-in's pages are made (or were visited first).
    bool done() const { return m_done; }

private:
    void sessionChanged();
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
};

} // namespace rurevuru
