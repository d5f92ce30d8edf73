// The help page at 1440 × 900 with its fifteen cards, the message field holding 3,999
// characters, against a bare QPlainTextEdit holding the same text in a window of the same
// size. One iteration is a keystroke and its undo (a character typed, then Backspace), each
// followed by the event-loop turn that lays out and paints. The page should cost at most
// twice the bare editor and stay within a frame (16 ms): a keystroke never lays the cards
// out again. Run by hand, interleaved for a steady ratio:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_help_page
//     --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true (same line)

#include "bench_container.h"
#include "features/help/feedback_card.h"
#include "features/help/help_screen.h"
#include "screen_bench_main.h"
#include "state/state_container.h"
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

} // namespace

BENCHMARK(BM_KeystrokeBareEditor)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_KeystrokeHelpPage)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
