// The shared page over the account the real program is measured on, with 0, 150 and 1,000
// sheets and campaigns shared (of every kind, one name in eight long enough to wrap), in a
// desktop-sized window in the program's theme. Each case times every turn of the interface
// thread from the user's action until nothing more is done: turn_ms is the median of the
// longest turn (the bound is 6.5 ms here), turn_max_ms the worst, cpu_ms the thread's CPU for
// the whole step.
//   OpenFromSidebar  the page opened as a click in the sidebar opens it
//   Scroll           the page scrolled down by what shows of it, back to the top at its end
//   Filter           "Shared with me" and "All" pressed in turn
//   SyncAddRemove    a pull that brings one item more, then one that takes it away again
//                    (write_ms is the store's own part of it, in the first turn)
// Run by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_shared_page

#include "bench_container.h"
#include "data/json/json_util.h"
#include "features/shared/shared_screen.h"
#include "page_opening.h"
#include "screen_bench_main.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/window_store.h"
#include "thread_clock.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

using namespace rurevuru;

namespace {

// `count` items shared, of every kind, each with what its row shows.
Json sharedSnapshot(int count)
{
    Json in = Json::array(), out = Json::array(), joined = Json::array(), owned = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string name = i % 8 == 5
                                     ? "The Long and Winding Road to the Sunken Crown of Vell, part " + n
                                     : "Shared thing " + n;
        const Json item{{"uuid", "s" + n},
                        {"name", name},
                        {"class_name", "Wizard"},
                        {"level", i % 20 + 1},
                        {"owner_username", "player" + n},
                        {"shared_with_uuid", "u" + n},
                        {"shared_with_username", "player" + n},
                        {"permission", i % 3 == 0 ? "edit" : "view"},
                        {"updated_at", "2025-03-07T12:00:00.000Z"}};
        (i % 4 == 0 ? in : i % 4 == 1 ? out : i % 4 == 2 ? joined : owned).push_back(item);
    }
    return Json{{"shared", Json{{"incoming_sheets", in},
                                {"outgoing_sheets", out},
                                {"joined_campaigns", joined},
                                {"owned_campaigns", owned}}}};
}

// An account with `count` items shared and the page open on it, settled.
struct OpenPage
{
    explicit OpenPage(int count)
    {
        const test::WindowStore db(fakes.container.read(databaseProvider).get());
        bench::fillReferenceAccount(db);
        db.applyRemotePull(sharedSnapshot(count));
        opening.makeShell();
        opening.open(QStringLiteral("/shared"));
        bench::PageOpening::settle();
        page = qobject_cast<SharedScreen*>(opening.currentPage());
        scroll = page != nullptr ? page->findChild<QScrollArea*>(QStringLiteral("sharedScroll")) : nullptr;
    }

    ~OpenPage()
    {
        opening.close();
        QCoreApplication::processEvents();
        fakes.container.teardown();
    }

    test::WindowStore db() { return test::WindowStore(fakes.container.read(databaseProvider).get()); }

    bench::BenchContainer fakes;
    bench::PageOpening opening{fakes.container, {PageComponent::SharedScreen}};
    SharedScreen* page = nullptr;
    QScrollArea* scroll = nullptr;
};

void BM_SharedOpenFromSidebar(benchmark::State& state)
{
    bench::BenchContainer fakes;
    const test::WindowStore db(fakes.container.read(databaseProvider).get());
    bench::fillReferenceAccount(db);
    if (state.range(0) > 0)
        db.applyRemotePull(sharedSnapshot(int(state.range(0))));
    {
        bench::PageOpening opening(fakes.container, {PageComponent::SharedScreen});
        bench::timeOpenings(state, opening, QStringLiteral("/shared"));
    }
    QCoreApplication::processEvents();
    fakes.container.teardown();
}

void BM_SharedScroll(benchmark::State& state)
{
    OpenPage open(int(state.range(0)));
    if (open.scroll == nullptr) {
        state.SkipWithError("no page");
        return;
    }
    QScrollBar* bar = open.scroll->verticalScrollBar();
    std::vector<bench::PageOpening::Turns> runs;
    for (auto _ : state) {
        const int to = bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep();
        runs.push_back(
            bench::PageOpening::timeTurns(std::chrono::milliseconds(100), [&] { bar->setValue(to); }));
        state.SetIterationTime(runs.back().cpu);
    }
    bench::reportOpenings(state, std::move(runs));
}

void BM_SharedFilter(benchmark::State& state)
{
    OpenPage open(int(state.range(0)));
    if (open.page == nullptr) {
        state.SkipWithError("no page");
        return;
    }
    std::vector<bench::PageOpening::Turns> runs;
    bool narrow = true;
    for (auto _ : state) {
        const auto filter = narrow ? SharedItemView::Filter::in : SharedItemView::Filter::all;
        runs.push_back(bench::PageOpening::timeTurns(std::chrono::milliseconds(100),
                                                     [&] { open.page->setFilter(filter); }));
        state.SetIterationTime(runs.back().cpu);
        narrow = !narrow;
    }
    bench::reportOpenings(state, std::move(runs));
}

void BM_SharedSyncAddRemove(benchmark::State& state)
{
    const int count = int(state.range(0));
    OpenPage open(count);
    if (open.page == nullptr) {
        state.SkipWithError("no page");
        return;
    }
    const Json shorter = sharedSnapshot(count);
    const Json longer = sharedSnapshot(count + 1);
    std::vector<bench::PageOpening::Turns> runs;
    std::vector<double> writes;
    bool add = true;
    for (auto _ : state) {
        runs.push_back(bench::PageOpening::timeTurns(std::chrono::milliseconds(100), [&] {
            const double start = bench::threadSeconds();
            open.db().applyRemotePull(add ? longer : shorter);
            writes.push_back(bench::threadSeconds() - start);
        }));
        state.SetIterationTime(runs.back().cpu);
        add = !add;
    }
    std::sort(writes.begin(), writes.end());
    if (!writes.empty())
        state.counters["write_ms"] = 1000 * writes[writes.size() / 2];
    bench::reportOpenings(state, std::move(runs));
}

} // namespace

BENCHMARK(BM_SharedOpenFromSidebar)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Arg(0)
    ->Arg(150)
    ->Arg(1000);
BENCHMARK(BM_SharedScroll)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Arg(150)
    ->Arg(1000);
BENCHMARK(BM_SharedFilter)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Arg(150)
    ->Arg(1000);
BENCHMARK(BM_SharedSyncAddRemove)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Arg(150)
    ->Arg(1000);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
