// Opening the one-shot planner over 1,000 characters (4 KB sheets) in a 1440 by 900 window,
// the program's theme: the interface thread's CPU time until its party card lists every
// character (cpu, the benchmark's time), the longest single turn of the event loop in it
// (turn_ms: how long the window goes unanswered; a frame is 16 ms), the longest turn that
// makes and shows the page, as a click on its link does (page_ms), and the wall time
// (wall_ms). held:1 opens it with the characters held and their rows summarised, as the
// program has them a moment after sign-in; held:0 with the characters held but no summary
// made yet (each iteration forgets them first), so the page waits for workers.
//
// Run it by hand and read the medians:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_one_shot --benchmark_repetitions=5

#include "bench_container.h"
#include "bench_sheets.h"
#include "data/sheet/sheet_data.h"
#include "data/store/app_database.h"
#include "features/characters/list/character_summary_store.h"
#include "features/characters/list/characters_screen.h"
#include "features/one_shot/one_shot_screen.h"
#include "screen_bench_main.h"
#include "state/character_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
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

    // The click's turn: the page made and shown, then the pass that lays out and paints its
    // first screen, as one turn of the program's event loop does both.
    Q_NEVER_INLINE void firstTurn()
    {
        const double start = threadSeconds();
        page = new OneShotScreen(fakes.container, PageRoute{}, stack.get());
        stack->addWidget(page);
        stack->setCurrentWidget(page);
        pageTurn = std::max(pageTurn, threadSeconds() - start);
        QCoreApplication::processEvents();
        shownTurn = std::max(shownTurn, threadSeconds() - start);
        longest = std::max(longest, shownTurn);
    }

    void close()
    {
        stack->setCurrentWidget(above);
        delete page;
        page = nullptr;
        QCoreApplication::processEvents();
    }

    bench::BenchContainer fakes;
    AppDatabase* db;
    std::unique_ptr<QStackedWidget> stack;
    QWidget* above = nullptr;
    OneShotScreen* page = nullptr;
    double longest = 0;
    double pageTurn = 0;
    double shownTurn = 0;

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
        const auto start = std::chrono::steady_clock::now();
        const double cpu = threadSeconds();
        scene.open();
        state.SetIterationTime(threadSeconds() - cpu);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        scene.close();
    }
    state.counters["turn_ms"] = 1000 * scene.longest;
    state.counters["page_ms"] = 1000 * scene.pageTurn;
    state.counters["shown_ms"] = 1000 * scene.shownTurn;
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
