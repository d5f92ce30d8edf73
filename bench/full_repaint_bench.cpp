// One repaint of the whole window with nothing changed, as closing a dialog or a menu over a
// page asks for: the signed-in frame (sidebar, top bar, pins rail) around one of the pages a
// user sees most, on the reference account, in a 1440 × 900 window of the program's light
// theme, offscreen. "FullRepaint/<page>" repaints the whole window once an iteration; its
// counters are each part's own repaint, so that what a full repaint costs shows part by part:
// sidebar_ms, top_bar_ms, pins_ms and page_ms (medians). Pages: dashboard, the NPC register,
// a character's sheet, the settings. FULL_REPAINT_SHOT=/tmp/repaint_ saves each window as a
// picture, named after its page's first path segment. "DialogClose/<page>/<picture>" closes a
// dialog over the page: its closing and the paint that follows, with the picture of the window
// the dialog took as it opened put back (1) or, as when something changed beneath, every widget
// beneath painted again (0); delete_ms is the dialog's deletion, a turn later.
// "DialogCloseAfterChange/<page>/<redrawn>" closes a dialog after a call from outside it
// changed something beneath (as a ping's answer or a sync's delivery does): at once (0), with
// the window painted anew, or once the host drew the picture again in the background (1);
// band_ms and band_max_ms are the turns of that drawing, each band with the paint of the one
// before it (the first comes after the bench's idle wait, and costs most); cut_short counts the
// drawings that a change cut short, unlike the closings whose picture was not as the case has
// it. Run by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_full_repaint
//       --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

#include "app/navigation_shell.h"
#include "app/page_factory.h"
#include "features/shell/app_shell_state.h"
#include "features/shell/app_sidebar.h"
#include "features/shell/desktop_shell.h"
#include "features/shell/pins_rail.h"
#include "features/shell/top_bar.h"
#include "page_opening.h"
#include "router/redirect.h"
#include "screen_bench_main.h"
#include "state/object_value.h"
#include "state/store_providers.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_timer_source.h"
#include "support/ui/window_store.h"
#include "thread_clock.h"
#include "ui/route_page.h"
#include "widgets/app_dialog.h"
#include "widgets/overlay_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace rurevuru;

namespace {

const QString kPages[] = {
    QStringLiteral("/"),
    QStringLiteral("/npcs"),
    QStringLiteral("/characters/") + QString::fromStdString(bench::id("cccccccc", 0)),
    QStringLiteral("/settings/account"),
};
const char* const kPageNames[] = {"dashboard", "npcs", "sheet", "settings"};

class Scene
{
public:
    explicit Scene(const QString& location)
    {
        StateContainer& container = fakes.container;
        container.override(fileDialogsProvider, [](StateContainer&) {
            return std::make_unique<ObjectValue<FileDialogs>>(std::make_unique<test::FakeFileDialogs>());
        });
        bench::fillReferenceAccount(container.read(databaseProvider).get());
        test::letEventsArrive(test::WindowStore(container.read(databaseProvider).get()));
        window = std::make_unique<QWidget>();
        window->resize(bench::PageOpening::kWidth, bench::PageOpening::kHeight);
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        // The frame's state belongs to the window, as it does to the program's shell.
        shellState = new AppShellState(container, window.get());
        desktop = new DesktopShell(container, *shellState);
        column->addWidget(desktop);
        pages = new NavigationShell(
            container, [](PageComponent component, StateContainer& state, const PageRoute& route,
                          QWidget* parent) { return createPage(component, state, route, parent); });
        desktop->setPage(pages);
        window->show();
        while (desktop->makeNextPart()) {
        }
        const RouteResult route = resolve(location, SessionStatus::signedIn);
        pages->showBranch(*route.branch, route.pages, route.location);
        // Whatever a page makes in later turns, and the lists' reads.
        bench::PageOpening::settle();
        for (int i = 0; i < 50 && pages->currentPage() != nullptr && pages->currentPage()->opening(); ++i)
            bench::PageOpening::settle();
        bench::PageOpening::settle();
        if (!qEnvironmentVariableIsEmpty("FULL_REPAINT_SHOT"))
            window->grab().save(qEnvironmentVariable("FULL_REPAINT_SHOT") +
                                location.section(QLatin1Char('/'), 1, 1) + QStringLiteral(".png"));
    }

    ~Scene()
    {
        window.reset();
        QCoreApplication::processEvents();
        fakes.container.teardown();
    }

    // The processor time of one synchronous repaint of a widget and all it holds.
    static double repaintOf(QWidget* widget)
    {
        if (widget == nullptr)
            return 0;
        const double start = bench::threadSeconds();
        widget->repaint();
        return bench::threadSeconds() - start;
    }

    bench::BenchContainer fakes;
    std::unique_ptr<QWidget> window;
    AppShellState* shellState = nullptr;
    DesktopShell* desktop = nullptr;
    NavigationShell* pages = nullptr;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return 1000 * values[values.size() / 2];
}

void BM_FullRepaint(benchmark::State& state)
{
    const auto page = std::size_t(state.range(0));
    state.SetLabel(kPageNames[page]);
    Scene scene(kPages[page]);
    std::vector<double> sidebar, topBar, pins, content;
    for (auto _ : state) {
        const double whole = Scene::repaintOf(scene.window.get());
        state.SetIterationTime(whole);
        state.PauseTiming();
        sidebar.push_back(Scene::repaintOf(scene.desktop->sidebar()));
        topBar.push_back(Scene::repaintOf(scene.desktop->topBar()));
        pins.push_back(Scene::repaintOf(scene.desktop->pinsRail()));
        content.push_back(Scene::repaintOf(scene.pages->currentPage()));
        state.ResumeTiming();
    }
    state.counters["sidebar_ms"] = median(sidebar);
    state.counters["top_bar_ms"] = median(topBar);
    state.counters["pins_ms"] = median(pins);
    state.counters["page_ms"] = median(content);
}
BENCHMARK(BM_FullRepaint)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_DialogClose(benchmark::State& state)
{
    const auto page = std::size_t(state.range(0));
    const bool picture = state.range(1) != 0;
    state.SetLabel(kPageNames[page]);
    Scene scene(kPages[page]);
    std::vector<double> deletion;
    for (auto _ : state) {
        OverlayLayer* layer =
            (new AppDialog(QStringLiteral("Rename"), new QLineEdit, 400, false))->open(scene.window.get());
        bench::PageOpening::settle();
        if (!picture)
            layer->dropBackdrop();
        bench::PageOpening::settle();
        // The closing turn, then the window's paint that it asked for.
        double start = bench::threadSeconds();
        layer->dismiss();
        QEvent paint(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(scene.window.get(), &paint);
        state.SetIterationTime(bench::threadSeconds() - start);
        start = bench::threadSeconds();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendEvent(scene.window.get(), &paint);
        deletion.push_back(bench::threadSeconds() - start);
    }
    state.counters["delete_ms"] = median(deletion);
}
BENCHMARK(BM_DialogClose)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void BM_DialogCloseAfterChange(benchmark::State& state)
{
    const auto page = std::size_t(state.range(0));
    const bool redrawn = state.range(1) != 0;
    state.SetLabel(kPageNames[page]);
    Scene scene(kPages[page]);
    QWidget* window = scene.window.get();
    OverlayHost* host = OverlayHost::of(window);
    test::FakeTimerSource timers;
    host->setTimers(timers);
    QEvent paint(QEvent::UpdateRequest);
    std::vector<double> bands;
    int cutShort = 0;
    int unlike = 0;
    for (auto _ : state) {
        OverlayLayer* layer =
            (new AppDialog(QStringLiteral("Rename"), new QLineEdit, 400, false))->open(window);
        bench::PageOpening::settle();
        QWidget* bar = scene.desktop->topBar();
        QMetaObject::invokeMethod(
            bar, [bar] { bar->update(); }, Qt::QueuedConnection);
        bench::PageOpening::settle();
        if (redrawn) {
            // The wait running out draws the first band; each later band is a call of its own.
            // The window paints what the band asked for, if it asked (an empty paint of the
            // window tells the host that something beneath changed).
            double start = bench::threadSeconds();
            timers.advance(std::chrono::seconds(1));
            QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
            bands.push_back(bench::threadSeconds() - start);
            while (host->isRedrawingBackdrops() && timers.pendingDelays().empty()) {
                start = bench::threadSeconds();
                QCoreApplication::sendPostedEvents(host, QEvent::MetaCall);
                QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
                bands.push_back(bench::threadSeconds() - start);
            }
            if (!layer->backdropIsCurrent())
                ++cutShort;
            bench::PageOpening::settle();
        }
        if (redrawn != layer->backdropIsCurrent())
            ++unlike;
        double start = bench::threadSeconds();
        layer->dismiss();
        QCoreApplication::sendEvent(window, &paint);
        state.SetIterationTime(bench::threadSeconds() - start);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendEvent(window, &paint);
    }
    if (redrawn) {
        state.counters["band_ms"] = median(bands);
        state.counters["band_max_ms"] =
            bands.empty() ? 0 : 1000 * *std::max_element(bands.begin(), bands.end());
        state.counters["cut_short"] = cutShort;
    }
    // Closings whose picture was not as the case has it.
    state.counters["unlike"] = unlike;
}
BENCHMARK(BM_DialogCloseAfterChange)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
