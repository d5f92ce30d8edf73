#pragma once

// Opening a page through the shell's branches as a click in the sidebar does, timed turn by
// turn on the interface thread: the click's turn and every turn after it until the page has
// shown, painted and made whatever it makes in later turns. The shell stands in a window of
// the size the pages get in a 1440 by 900 window (the sidebar takes the rest), the program's
// theme. Only the components a benchmark names are made as the program makes them; every
// other page of a stack is a bare page, so the figure is the opened page's alone.

#include "app/navigation_shell.h"
#include "app/page_factory.h"
#include "app/page_stack.h"
#include "bench_container.h"
#include "reference_account.h"
#include "router/redirect.h"
#include "support/ui/window_store.h"
#include "thread_clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace rurevuru::bench {

// The account the real program's page turns are measured on.
inline void fillReferenceAccount(AppDatabase& db)
{
    test::WindowStore(db).applyRemotePull(startAccount());
}

class PageOpening
{
public:
    // The program's first window, with the sidebar's width beside the pages.
    static constexpr int kWidth = 1440;
    static constexpr int kHeight = 900;
    static constexpr int kSidebarWidth = 256;

    PageOpening(StateContainer& container, std::set<PageComponent> real) : m_container(container)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(kWidth, kHeight);
        auto* row = new QHBoxLayout(m_window.get());
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // Where the sidebar stands.
        row->addSpacing(kSidebarWidth);
        m_stacks = new QStackedWidget;
        row->addWidget(m_stacks, 1);
        m_above = new QWidget;
        m_stacks->addWidget(m_above);
        m_window->show();
        m_maker = [real = std::move(real)](PageComponent component, StateContainer& state,
                                           const PageRoute& route, QWidget* parent) -> RoutePage* {
            if (real.count(component) != 0)
                return createPage(component, state, route, parent);
            return new RoutePage(state, route, parent);
        };
    }

    ~PageOpening() { close(); }

    // A fresh shell on another branch's page, as the sidebar's click is made from.
    void makeShell(const QString& from = QStringLiteral("/"))
    {
        close();
        m_shell = new NavigationShell(m_container, m_maker);
        m_stacks->addWidget(m_shell);
        m_stacks->setCurrentWidget(m_shell);
        show(from);
        settle();
    }

    void close()
    {
        if (m_shell == nullptr)
            return;
        m_stacks->setCurrentWidget(m_above);
        delete m_shell;
        m_shell = nullptr;
        QCoreApplication::processEvents();
    }

    // Shows a location without timing it (the page a visit starts from).
    void show(const QString& location)
    {
        const RouteResult route = resolve(location, SessionStatus::signedIn);
        m_shell->showBranch(*route.branch, route.pages, route.location);
    }

    // Runs the event loop until nothing has been done for a while.
    static void settle()
    {
        for (int i = 0; i < 40; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
    }

    struct Turns
    {
        double click = 0;   // the click's own turn
        double longest = 0; // the longest turn, the click's included
        double cpu = 0;     // every turn's processor time together
    };

    // The click's turn, then each turn until the page has shown and a stretch of time passed
    // in which no turn did anything worth counting: steps made on timers come in it too.
    Turns open(const QString& location)
    {
        const RouteResult route = resolve(location, SessionStatus::signedIn);
        return timeTurns([&] { m_shell->showBranch(*route.branch, route.pages, route.location); });
    }

    // The action's turn, then every turn after it until `quiet` passed in which none did
    // anything worth counting.
    static Turns timeTurns(const std::function<void()>& action)
    {
        return timeTurns(std::chrono::milliseconds(150), action);
    }
    static Turns timeTurns(std::chrono::milliseconds quiet, const std::function<void()>& action)
    {
        Turns turns;
        double start = threadSeconds();
        action();
        turns.click = threadSeconds() - start;
        turns.longest = turns.click;
        turns.cpu = turns.click;
        auto quietSince = std::chrono::steady_clock::now();
        for (int i = 0; i < 2000; ++i) {
            start = threadSeconds();
            QCoreApplication::processEvents();
            const double spent = threadSeconds() - start;
            turns.longest = std::max(turns.longest, spent);
            turns.cpu += spent;
            const auto now = std::chrono::steady_clock::now();
            if (spent > 0.0003)
                quietSince = now;
            else if (now - quietSince > quiet)
                break;
            else
                QThread::msleep(1);
        }
        return turns;
    }

    // Makes a location's page out of sight, as the list pages' warm-up starts, and lets the
    // turn after it (its styling) run: a visit then finds it made but not in its stack.
    void prepare(const QString& location)
    {
        const RouteResult route = resolve(location, SessionStatus::signedIn);
        m_shell->prepareBranch(*route.branch, route.pages, route.location);
        QCoreApplication::processEvents();
    }

    RoutePage* currentPage() const { return m_shell != nullptr ? m_shell->currentPage() : nullptr; }

private:
    StateContainer& m_container;
    PageMaker m_maker;
    std::unique_ptr<QWidget> m_window;
    QStackedWidget* m_stacks = nullptr;
    QWidget* m_above = nullptr;
    NavigationShell* m_shell = nullptr;
};

// Writes a run's turns as the benchmark's counters: the medians of the click's turn and of
// the longest turn (turn_ms, the figure held to 6.5 ms), the worst longest turn, and the
// interface thread's CPU for the whole opening.
inline void reportOpenings(benchmark::State& state, std::vector<PageOpening::Turns> runs)
{
    if (runs.empty())
        return;
    const auto median = [&runs](double PageOpening::Turns::*field) {
        std::vector<double> values;
        for (const auto& run : runs)
            values.push_back(run.*field);
        std::sort(values.begin(), values.end());
        return 1000 * values[values.size() / 2];
    };
    state.counters["click_ms"] = median(&PageOpening::Turns::click);
    state.counters["turn_ms"] = median(&PageOpening::Turns::longest);
    state.counters["cpu_ms"] = median(&PageOpening::Turns::cpu);
    double worst = 0;
    for (const auto& run : runs)
        worst = std::max(worst, run.longest);
    state.counters["turn_max_ms"] = 1000 * worst;
}

// Opens `location` from `from` once (it pays for fonts and caches the program has warm by
// then), then once an iteration from a fresh shell, the iteration's time being the opening's
// CPU, and reports the openings.
inline void timeOpenings(benchmark::State& state, PageOpening& opening, const QString& location,
                         const QString& from = QStringLiteral("/"))
{
    opening.makeShell(from);
    opening.open(location);
    std::vector<PageOpening::Turns> runs;
    for (auto _ : state) {
        state.PauseTiming();
        opening.makeShell(from);
        state.ResumeTiming();
        runs.push_back(opening.open(location));
        state.SetIterationTime(runs.back().cpu);
    }
    reportOpenings(state, std::move(runs));
}

} // namespace rurevuru::bench
