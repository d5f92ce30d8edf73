// The help page at 1440 × 900 with its fifteen cards, the message field holding 3,999
// characters, against a bare QPlainTextEdit holding the same text in a window of the same
// size. One iteration is a keystroke and its undo (a character typed, then Backspace), each
// followed by the event-loop turn that lays out and paints. The page should cost at most
// twice the bare editor and stay within a frame (16 ms): a keystroke never lays the cards
// out again. "OpenHelp" opens the help page from another branch, on the account the
// real program is measured on: the CPU until the page has settled and made the guide's last
// card (the benchmark's time), the longest single turn in it
// (turn_ms, median of the iterations, and turn_max_ms; the bound is 6.5 ms here) and the
// click's own turn (click_ms). Run by hand, interleaved for a steady ratio:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_help_page
//     --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true (same line)

#include "bench_container.h"
#include "features/help/feedback_card.h"
#include "features/help/help_screen.h"
#include "page_opening.h"
#include "screen_bench_main.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/theme_controller.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

const QString kText = QString(3999, QLatin1Char('w'));

class Scene
{
public:
    explicit Scene(bool page)
    {
        window = std::make_unique<QWidget>();
        window->resize(1440, 900);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        if (page) {
            auto* help = new HelpScreen(fakes.container, PageRoute{});
            layout->addWidget(help);
            edit = help->feedbackCard()->messageField()->plainTextEdit();
        } else {
            edit = new QPlainTextEdit;
            layout->addWidget(edit);
        }
        window->show();
        edit->setPlainText(kText);
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        turn();
    }

    ~Scene()
    {
        window.reset();
        QCoreApplication::processEvents();
        fakes.container.teardown();
    }

    static void turn() { QCoreApplication::processEvents(); }

    void keystroke()
    {
        QTest::keyClick(edit, Qt::Key_A);
        turn();
        QTest::keyClick(edit, Qt::Key_Backspace);
        turn();
    }

    bench::BenchContainer fakes;
    std::unique_ptr<QWidget> window;
    QPlainTextEdit* edit = nullptr;
};

void BM_KeystrokeBareEditor(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state)
        scene.keystroke();
}

void BM_KeystrokeHelpPage(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.keystroke();
    if (scene.edit->toPlainText() != kText)
        state.SkipWithError("the message changed");
}

void BM_OpenHelp(benchmark::State& state)
{
    bench::BenchContainer fakes;
    bench::fillReferenceAccount(fakes.container.read(databaseProvider).get());
    bench::PageOpening opening(fakes.container, {PageComponent::HelpScreen});
    bench::timeOpenings(state, opening, QStringLiteral("/help"));
}

} // namespace

BENCHMARK(BM_OpenHelp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KeystrokeBareEditor)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_KeystrokeHelpPage)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
