// Opening the one-shot planner over 1,000 characters (4 KB sheets) in a 1440 by 900 window,
// the program's theme: the interface thread's CPU time until its party card lists every
// character (cpu, the benchmark's time), the longest single turn of the event loop in it
// (turn_ms: how long the window goes unanswered; a frame is 16 ms), the click's turn, which
// the shell's branches take from the page on screen to the planner (page_ms), the longest of
// the turns after it until the page has shown and painted (steps_ms), and the wall time
// (wall_ms). held:1 opens it with the characters held and their rows summarised, as the
// program has them a moment after sign-in; held:0 with the characters held but no summary
// made yet (each iteration forgets them first), so the page waits for workers.
//
// Run it by hand and read the medians:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_one_shot --benchmark_repetitions=5

#include "app/navigation_shell.h"
#include "app/page_stack.h"
#include "bench_container.h"
#include "bench_sheets.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/list/character_summary_store.h"
#include "features/characters/list/characters_screen.h"
#include "features/one_shot/one_shot_screen.h"
#include "router/redirect.h"
#include "screen_bench_main.h"
#include "state/character_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/window_store.h"
#include "thread_clock.h"
#include "ui/list_row_view.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

using namespace rurevuru;
using namespace rurevuru::bench;

namespace {

constexpr int kCharacters = 1000;

class Scene
{
public:
    Scene() : db(&fakes.container.read(databaseProvider).get())
    {
        for (int i = 0; i < kCharacters; ++i) {
            SheetData sheet(bench::fourKilobyteSheet(i));
            db->createCharacter(false, QStringLiteral("Hero %1").arg(i, 4, 10, QLatin1Char('0')), sheet);
            fakes.clock.advanceMillis(1000);
        }
        // Held as the shell's pins rail holds the list from sign-in on.
        fakes.container.watch(charactersProvider, m_holder.get(), [] {});
        stack = std::make_unique<QStackedWidget>();
        stack->resize(1440, 900);
        above = new QWidget;
        stack->addWidget(above);
        stack->show();
        for (int round = 0; round < 1000 && db->deliveringEvent() < db->announcedEvents(); ++round)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    ~Scene()
    {
        stack.reset();
        m_holder.reset();
        QCoreApplication::processEvents();
        fakes.container.teardown();
    }

    // Summarises the rows on workers as the program does a moment after sign-in.
    void summarise()
    {
        CharactersScreen::prepareSummaries(fakes.container);
        while (fakes.container.read(characterSummariesProvider).cache().busy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

    void forgetSummaries() { fakes.container.read(characterSummariesProvider).cache().clear(); }

    // One turn of the event loop, timed into `longest`.
    void pass(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
    {
        const double start = threadSeconds();
        QCoreApplication::processEvents(flags);
        longest = std::max(longest, threadSeconds() - start);
    }

    // Makes the page where the program's page stack would, and runs the event loop until the
    // party card lists every character and a few passes find nothing more to do.
    void open()
    {
        firstTurn();
        while (!page->partyView() || page->partyView()->model()->rowCount() < kCharacters)
            pass(QEventLoop::WaitForMoreEvents);
        for (int i = 0; i < 4; ++i)
            pass();
    }

    // The click's turn, from another branch's page to the planner, then each turn until the
    // page has shown and the one that paints it.
    Q_NEVER_INLINE void firstTurn()
    {
        const RouteResult route = resolve(QStringLiteral("/one-shot"), SessionStatus::signedIn);
        const double start = threadSeconds();
        shell->showBranch(*route.branch, route.pages, route.location);
        pageTurn = std::max(pageTurn, threadSeconds() - start);
        longest = std::max(longest, pageTurn);
        page = qobject_cast<OneShotScreen*>(shell->branch(*route.branch)->top());
        for (int turns = 0; !page->isVisible() && turns < 100; ++turns)
            stepTurn = std::max(stepTurn, timedPass());
        stepTurn = std::max(stepTurn, timedPass());
    }

    double timedPass()
    {
        const double start = threadSeconds();
        QCoreApplication::processEvents();
        const double spent = threadSeconds() - start;
        longest = std::max(longest, spent);
        return spent;
    }

    // A shell on another branch's page, as the planner's link is clicked from.
    void makeShell()
    {
        const auto maker = [](PageComponent component, StateContainer& container, const PageRoute& route,
                              QWidget* parent) -> RoutePage* {
            if (component == PageComponent::OneShotScreen)
                return new OneShotScreen(container, route, parent);
            return new RoutePage(container, route, parent);
        };
        shell = new NavigationShell(fakes.container, maker);
        stack->addWidget(shell);
        stack->setCurrentWidget(shell);
        const RouteResult home = resolve(QStringLiteral("/"), SessionStatus::signedIn);
        shell->showBranch(*home.branch, home.pages, home.location);
        QCoreApplication::processEvents();
    }

    void close()
    {
        stack->setCurrentWidget(above);
        delete shell;
        shell = nullptr;
        page = nullptr;
        QCoreApplication::processEvents();
    }

    bench::BenchContainer fakes;
    test::WindowStorePointer db;
    std::unique_ptr<QStackedWidget> stack;
    QWidget* above = nullptr;
    NavigationShell* shell = nullptr;
    OneShotScreen* page = nullptr;
    double longest = 0;
    double pageTurn = 0;
    double stepTurn = 0;

private:
    std::unique_ptr<QObject> m_holder = std::make_unique<QObject>();
};

void BM_OpenOneShot(benchmark::State& state)
{
    const bool held = state.range(0) == 1;
    Scene scene;
    double wall = 0;
    for (auto _ : state) {
        if (held)
            scene.summarise();
        else
            scene.forgetSummaries();
        scene.makeShell();
        const auto start = std::chrono::steady_clock::now();
        const double cpu = threadSeconds();
        scene.open();
        state.SetIterationTime(threadSeconds() - cpu);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        scene.close();
    }
    state.counters["turn_ms"] = 1000 * scene.longest;
    state.counters["page_ms"] = 1000 * scene.pageTurn;
    state.counters["steps_ms"] = 1000 * scene.stepTurn;
    state.counters["wall_ms"] =
        1000 * wall / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

} // namespace

BENCHMARK(BM_OpenOneShot)
    ->Arg(1)
    ->Arg(0)
    ->ArgNames({"held"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
