// One keystroke in a player's name field of the quiz board game, against one full repaint of
// its window, at 1440 × 900 with the board shown. A keystroke must cost the interface thread
// at most twice a full repaint, and stay within one 60 Hz frame (16 ms). Run it by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_games --benchmark_repetitions=6
//   --benchmark_enable_random_interleaving=true

#include "features/games/jeopardy/jeopardy_game.h"
#include "theme/theme_controller.h"

#include "support/fake_seams.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

class Scene
{
public:
    Scene() : game(std::make_unique<JeopardyGame>(random))
    {
        game->resize(1440, 900);
        game->show();
        settle();
        field = game->findChild<QLineEdit*>(QStringLiteral("jeopardy-name-input-1"));
        field->setFocus();
        field->end(false);
        settle();
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // What the interface thread does for one key: the edit, the texts that show the name,
    // the layout and the repaint it asks for.
    void key(int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
        settle();
    }

    test::FakeRandomSource random;
    std::unique_ptr<JeopardyGame> game;
    QLineEdit* field = nullptr;
};

void BM_NameKeystroke(benchmark::State& state)
{
    Scene scene;
    bool typed = false;
    for (auto _ : state) {
        // A letter, then its deletion: the name stays as long as it was.
        if (typed)
            scene.key(Qt::Key_Backspace, QString());
        else
            scene.key(Qt::Key_A, QStringLiteral("a"));
        typed = !typed;
    }
}
BENCHMARK(BM_NameKeystroke)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        // Every widget of the window painted again, as after an expose of the whole window.
        benchmark::DoNotOptimize(scene.game->grab());
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's own style and style sheet: what a keystroke really repaints with.
    ThemeController theme;
    theme.setTheme(AppTheme::light(), false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
