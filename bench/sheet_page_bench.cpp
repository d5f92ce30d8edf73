// Opening a character's sheet from the characters list in a 1440 by 900 window, the program's
// theme, with 1,000 characters holding the reference account's 4 KB sheets: the interface
// thread's CPU time until the page is whole (cpu, the benchmark's time), the longest single
// turn of the event loop in it (turn_ms: how long the window goes unanswered; the aim is
// 6.5 ms here), the click's turn (open_ms), the longest of the turns after it (steps_ms) and
// how many turns it took (turns). whole:1 makes the rest of the page in the click's turn as
// well, as the page did before it opened in parts.
//
// BM_SwitchMode times Edit sheet and the way back on the page once it is whole.
//
// Run it by hand and read the medians:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_sheet_page --benchmark_repetitions=5

#include "app/navigation_shell.h"
#include "app/page_stack.h"
#include "bench_container.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "reference_account.h"
#include "router/redirect.h"
#include "screen_bench_main.h"
#include "state/object_value.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_file_dialogs.h"
#include "support/ui/window_store.h"
#include "thread_clock.h"

#include <QApplication>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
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
        // The sheet page asks for the dialogs of its images; nothing here opens one.
        fakes.container.override(fileDialogsProvider, [](StateContainer&) {
            return std::make_unique<ObjectValue<FileDialogs>>(std::make_unique<test::FakeFileDialogs>());
        });
        for (int i = 0; i < kCharacters; ++i) {
            SheetData sheet(bench::sheet(i));
            const Character made =
                db->createCharacter(false, QStringLiteral("Hero %1").arg(i, 4, 10, QLatin1Char('0')), sheet);
            if (i == 0)
                target = made.uuid;
            fakes.clock.advanceMillis(1000);
        }
        stack = std::make_unique<QStackedWidget>();
        stack->resize(1440, 900);
        stack->show();
        for (int round = 0; round < 1000 && db->deliveringEvent() < db->announcedEvents(); ++round)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    ~Scene()
    {
        stack.reset();
        QCoreApplication::processEvents();
        fakes.container.teardown();
    }

    // The characters branch showing its list (a stand-in: the list's own cost is not the
    // sheet's), as the row is clicked from.
    void makeShell()
    {
        const auto maker = [](PageComponent component, StateContainer& container, const PageRoute& route,
                              QWidget* parent) -> RoutePage* {
            if (component == PageComponent::CharacterSheetScreen)
                return new CharacterSheetScreen(container, route, parent);
            return new RoutePage(container, route, parent);
        };
        shell = new NavigationShell(fakes.container, maker);
        stack->addWidget(shell);
        stack->setCurrentWidget(shell);
        const RouteResult list = resolve(QStringLiteral("/characters"), SessionStatus::signedIn);
        shell->showBranch(*list.branch, list.pages, list.location);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The row's click, then every turn until the page is whole and a few more find nothing to do.
    void open(bool whole)
    {
        const RouteResult route = resolve(QStringLiteral("/characters/") + target, SessionStatus::signedIn);
        const double start = threadSeconds();
        shell->showBranch(*route.branch, route.pages, route.location);
        auto* page = qobject_cast<CharacterSheetScreen*>(shell->branch(*route.branch)->top());
        if (whole)
            page->finishOpening();
        openTurn = std::max(openTurn, threadSeconds() - start);
        longest = std::max(longest, openTurn);
        // Made out of sight, it shows a few turns later, and paints: the rest waits for that paint.
        for (int i = 0; i < 50 && !page->isVisible(); ++i)
            pass();
        pass();
        while (page->opening())
            pass(QEventLoop::WaitForMoreEvents);
        for (int i = 0; i < 3; ++i)
            pass();
    }

    void pass(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
    {
        const double start = threadSeconds();
        QCoreApplication::processEvents(flags);
        const double spent = threadSeconds() - start;
        longest = std::max(longest, spent);
        stepTurn = std::max(stepTurn, spent);
        ++turns;
    }

    void close()
    {
        delete shell;
        shell = nullptr;
        QCoreApplication::processEvents();
    }

    bench::BenchContainer fakes;
    test::WindowStorePointer db;
    QString target;
    std::unique_ptr<QStackedWidget> stack;
    NavigationShell* shell = nullptr;
    double longest = 0;
    double openTurn = 0;
    double stepTurn = 0;
    int turns = 0;
};

void BM_OpenSheet(benchmark::State& state)
{
    const bool whole = state.range(0) == 1;
    Scene scene;
    for (auto _ : state) {
        scene.makeShell();
        const double cpu = threadSeconds();
        scene.open(whole);
        state.SetIterationTime(threadSeconds() - cpu);
        scene.close();
    }
    state.counters["turn_ms"] = 1000 * scene.longest;
    state.counters["open_ms"] = 1000 * scene.openTurn;
    state.counters["steps_ms"] = 1000 * scene.stepTurn;
    state.counters["turns"] = double(scene.turns) / double(state.iterations());
}

// Edit sheet and Cancel on the whole page: the switch's turn (switch_ms) and the
// longest turn until the new mode's body is whole (turn_ms), each way.
void BM_SwitchMode(benchmark::State& state)
{
    const bool toEdit = state.range(0) == 1;
    Scene scene;
    for (auto _ : state) {
        scene.makeShell();
        scene.open(false);
        auto* page = qobject_cast<CharacterSheetScreen*>(scene.stack->findChild<CharacterSheetScreen*>());
        if (!toEdit) {
            page->enterEdit();
            while (page->opening())
                scene.pass(QEventLoop::WaitForMoreEvents);
        }
        scene.longest = 0;
        scene.openTurn = 0;
        const double cpu = threadSeconds();
        if (toEdit)
            page->enterEdit();
        else
            page->cancelEdit();
        scene.openTurn = threadSeconds() - cpu;
        scene.longest = scene.openTurn;
        scene.pass();
        while (page->opening())
            scene.pass(QEventLoop::WaitForMoreEvents);
        for (int i = 0; i < 3; ++i)
            scene.pass();
        state.SetIterationTime(threadSeconds() - cpu);
        state.counters["switch_ms"] = 1000 * scene.openTurn;
        state.counters["turn_ms"] = 1000 * scene.longest;
        scene.close();
    }
}

} // namespace

BENCHMARK(BM_SwitchMode)
    ->ArgName("to_edit")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

BENCHMARK(BM_OpenSheet)
    ->ArgName("whole")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
