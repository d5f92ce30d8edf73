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
// the key's own turn (click_ms). Run by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_settings
//       --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include "bench_container.h"
#include "features/settings/settings_layout.h"
#include "features/settings/settings_sections.h"
#include "page_opening.h"
#include "screen_bench_main.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>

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

} // namespace

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
