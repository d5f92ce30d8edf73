// The sidebar editor's arrows and the colour picker's hue slider against full repaints.
//
// The settings frame shows the sidebar section in a 1440 × 900 window in the program's own
// style and style sheet. "SidebarArrow" presses the first row's "Move down" and then the
// second row's "Move up", one press per iteration: the rows are moved, not made again.
// "WindowRepaint" repaints the whole window with nothing changed: an arrow must cost at most
// twice that. "PickerHueStep" opens the custom colour picker over the window and moves its
// hue by one step per iteration; "DialogRepaint" repaints the open dialog alone: a step must
// cost at most that. Each must stay within one 60 Hz frame (16 ms). "OpenEditor" opens a
// section with editors from another branch, in the page area of a 1440 × 900 window
// (section:0 the sidebar, 1 the appearance, 2 the sheet layout): the CPU until the page has
// settled (the benchmark's time), the longest single turn in it (turn_ms, median of the
// iterations, and turn_max_ms; the bound is 6.5 ms here) and the click's own turn (click_ms).
// Run by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_settings_editors
//       --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include "bench_container.h"
#include "features/settings/custom_color_picker.h"
#include "features/settings/settings_layout.h"
#include "features/settings/sidebar_layout_row.h"
#include "features/settings/sidebar_page.h"
#include "page_opening.h"
#include "theme/theme_controller.h"
#include "widgets/app_dialog.h"
#include "widgets/app_icon_button.h"

#include <QApplication>
#include <QSlider>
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
        window = std::make_unique<SettingsLayout>(fakes.container, QStringLiteral("sidebar"));
        window->resize(1440, 900);
        window->show();
        settle();
        page = window->findChild<SidebarPage*>();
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

    AppDialog* openPicker()
    {
        AppDialog* dialog = pickCustomColor(page, QColor(0x1d, 0x4e, 0xd8), [](std::optional<QColor>) {});
        settle();
        return dialog;
    }

    bench::BenchContainer fakes;
    std::unique_ptr<SettingsLayout> window;
    SidebarPage* page = nullptr;
};

void BM_SidebarArrow(benchmark::State& state)
{
    Scene scene;
    if (!scene.page) {
        state.SkipWithError("no sidebar page");
        return;
    }
    bool down = true;
    for (auto _ : state) {
        const QStringList& order = scene.page->shownOrder();
        SidebarLayoutRow* row = scene.page->rowFor(order.at(down ? 0 : 1));
        (down ? row->downButton() : row->upButton())->click();
        down = !down;
        Scene::settle();
    }
}
BENCHMARK(BM_SidebarArrow)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_WindowRepaint(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.window->update();
        Scene::settle();
    }
}
BENCHMARK(BM_WindowRepaint)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_PickerHueStep(benchmark::State& state)
{
    Scene scene;
    AppDialog* dialog = scene.openPicker();
    auto* hue = dialog->findChild<QSlider*>(QStringLiteral("customColorHue"));
    int value = 100;
    for (auto _ : state) {
        value = value == 100 ? 101 : 100;
        hue->setValue(value);
        Scene::settle();
    }
}
BENCHMARK(BM_PickerHueStep)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_DialogRepaint(benchmark::State& state)
{
    Scene scene;
    AppDialog* dialog = scene.openPicker();
    for (auto _ : state) {
        dialog->update();
        Scene::settle();
    }
}
BENCHMARK(BM_DialogRepaint)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_OpenEditor(benchmark::State& state)
{
    static const char* const kSections[] = {"/settings/sidebar", "/settings/appearance",
                                            "/settings/sheet-layout"};
    const QString location = QString::fromLatin1(kSections[state.range(0)]);
    bench::BenchContainer fakes;
    bench::PageOpening opening(fakes.container, {PageComponent::SettingsScreen});
    bench::timeOpenings(state, opening, location);
}
BENCHMARK(BM_OpenEditor)
    ->DenseRange(0, 2)
    ->ArgNames({"section"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program's own style and style sheet: what a user's change really repaints with.
    ThemeController theme;
    theme.setTheme(AppTheme::light(), false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
