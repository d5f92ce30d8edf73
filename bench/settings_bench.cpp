// A change of settings section against one full repaint of the same window.
//
// The settings frame fills a 1440 × 900 window in the program's own style and style sheet.
// "SectionChange" goes from the account section to the mobile one and back, one change per
// iteration: the old panel dropped, the new one made, laid out and painted; "SectionWalk"
// goes through every section in turn the same way. "FullRepaint"
// repaints the whole window with nothing changed. A change must cost at most twice a full
// repaint, and stay within one 60 Hz frame (16 ms). "OpenSettings" opens the settings as
// Ctrl+, does from another branch (the account section), in the page area of a 1440 × 900
// window: the CPU until the page has settled (the benchmark's time), the longest single turn
// in it (turn_ms, median of the iterations, and turn_max_ms; the bound is 6.5 ms here) and
// the key's own turn (click_ms). "ChangeSection" goes from one section to another as a click in
// the contents does, in the settings page's size in the program's first window, and times
// every turn until the new panel has settled: the longest (turn_ms, median of the iterations,
// turn_max_ms) is held to 6.5 ms; section:N is the N-th section of the contents, reached from
// the one before it (the account from the last). Run by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_settings
//       --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include "bench_container.h"
#include "features/settings/settings_layout.h"
#include "features/settings/settings_sections.h"
#include "page_opening.h"
#include "screen_bench_main.h"
#include "theme/theme_controller.h"
#include "thread_clock.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace rurevuru;

namespace {

class Scene
{
public:
    Scene()
    {
        window = std::make_unique<SettingsLayout>(fakes.container, QStringLiteral("account"));
        window->resize(1440, 900);
        window->show();
        settle();
    }
    ~Scene()
    {
        window.reset();
        settle();
        fakes.container.teardown();
    }

    // Layouts, deferred deletes and the repaint they cause.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, 0);
            QCoreApplication::processEvents();
        }
    }

    bench::BenchContainer fakes;
    std::unique_ptr<SettingsLayout> window;
};

void BM_SectionChange(benchmark::State& state)
{
    Scene scene;
    bool mobile = false;
    for (auto _ : state) {
        mobile = !mobile;
        scene.window->showSection(mobile ? QStringLiteral("mobile") : QStringLiteral("account"));
        Scene::settle();
    }
}
BENCHMARK(BM_SectionChange)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Every section in the order of the contents, one change per iteration: the panels differ
// in what they hold (lists, choice grids, forms), and the slowest sets the bound.
void BM_SectionWalk(benchmark::State& state)
{
    Scene scene;
    const QList<SettingsSection>& sections = settingsSections();
    qsizetype next = 1;
    for (auto _ : state) {
        scene.window->showSection(sections[next].id);
        Scene::settle();
        next = (next + 1) % sections.size();
    }
}
BENCHMARK(BM_SectionWalk)->Unit(benchmark::kMicrosecond)->Iterations(240);

void BM_FullRepaint(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.window->update();
        Scene::settle();
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_OpenSettings(benchmark::State& state)
{
    bench::BenchContainer fakes;
    bench::PageOpening opening(fakes.container, {PageComponent::SettingsScreen});
    bench::timeOpenings(state, opening, QStringLiteral("/settings/account"));
}
BENCHMARK(BM_OpenSettings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The longest turn of a change of section: the click's own, then each until a few in a row
// find nothing to do (the panel and its parts come a turn or two apart).
double changeSection(SettingsLayout& frame, const QString& section)
{
    double start = bench::threadSeconds();
    frame.showSection(section);
    double longest = bench::threadSeconds() - start;
    for (int quiet = 0, turns = 0; quiet < 4 && turns < 400; ++turns) {
        start = bench::threadSeconds();
        QCoreApplication::processEvents();
        const double spent = bench::threadSeconds() - start;
        longest = std::max(longest, spent);
        quiet = spent < 0.0005 ? quiet + 1 : 0;
    }
    return longest;
}

void BM_ChangeSection(benchmark::State& state)
{
    const QList<SettingsSection>& sections = settingsSections();
    const qsizetype index = state.range(0);
    const QString to = sections[index].id;
    const QString from = sections[(index + sections.size() - 1) % sections.size()].id;
    bench::BenchContainer fakes;
    // The settings page's size beside the sidebar and the pins in the program's first window.
    SettingsLayout frame(fakes.container, from);
    frame.resize(890, 840);
    frame.show();
    Scene::settle();
    // The first change pays for fonts and caches the program has warm by then.
    changeSection(frame, to);
    changeSection(frame, from);
    std::vector<double> longest;
    for (auto _ : state) {
        const double cpu = bench::threadSeconds();
        longest.push_back(changeSection(frame, to));
        state.SetIterationTime(bench::threadSeconds() - cpu);
        state.PauseTiming();
        changeSection(frame, from);
        state.ResumeTiming();
    }
    std::sort(longest.begin(), longest.end());
    state.counters["turn_ms"] = 1000 * longest[longest.size() / 2];
    state.counters["turn_max_ms"] = 1000 * longest.back();
    state.SetLabel(to.toStdString());
}
BENCHMARK(BM_ChangeSection)
    ->DenseRange(0, 11)
    ->ArgNames({"section"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

} // namespace

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
