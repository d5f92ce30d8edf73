// One keystroke in a player's name field of the quiz board game, against one full repaint of
// its window, at 1440 × 900 with the board shown. A keystroke must cost the interface thread
// at most twice a full repaint, and stay within one 60 Hz frame (16 ms).
// One timer step of the reaction duel (a decoy shown, the card repainted), against one full
// repaint of its window, at 1440 × 900: at most one full repaint, and within one 60 Hz frame,
// since it counts in a player's time.
// "OpenGames" opens the games as a user does, in the page area of a 1440 × 900 window: page:0
// the hub from another branch (the sidebar's Games), page:1 the quiz board from the hub (its
// card): the interface thread's CPU until the page has settled (the benchmark's time), the
// longest single turn in it (turn_ms, median of the iterations, and turn_max_ms; the bound
// is 6.5 ms here) and the click's own turn (click_ms). "PlayClue" plays one clue on the board
// (a cell picked, its answer shown, back to the board) and gives each step's longest turn. Run
// it by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_games --benchmark_repetitions=6
//   --benchmark_enable_random_interleaving=true

#include "features/games/competitive/reaction_duel_game.h"
#include "features/games/game_catalog.h"
#include "features/games/jeopardy/jeopardy_game.h"
#include "theme/theme_controller.h"

#include "bench_container.h"
#include "page_opening.h"
#include "thread_clock.h"

#include "screen_bench_main.h"
#include "support/fake_seams.h"
#include "support/fake_timer_source.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace rurevuru;

namespace {

class Scene
{
public:
    Scene() : game(std::make_unique<JeopardyGame>(random))
    {
        game->resize(1440, 900);
        game->show();
        // The board shows a turn after the rest of the game, and the clue's card once it painted.
        while (game->clueCard() == nullptr)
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

// The longest turn of the interface thread from an action until the window has settled: the
// action's own and each after it, until a stretch of 100 ms did nothing worth counting.
double longestTurnAfter(const std::function<void()>& act)
{
    double start = bench::threadSeconds();
    act();
    double longest = bench::threadSeconds() - start;
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(100)) {
        start = bench::threadSeconds();
        QCoreApplication::processEvents();
        const double spent = bench::threadSeconds() - start;
        longest = std::max(longest, spent);
        if (spent > 0.0003)
            quietSince = std::chrono::steady_clock::now();
        else
            QThread::msleep(1);
    }
    return longest;
}

// One clue played on the board as a user plays it: a cell picked (the clue's card replaces
// the board), its answer shown, a player scored (back to the board). Each step's longest
// turn (pick_ms, reveal_ms, back_ms: medians; the bound is 6.5 ms), beside the longest of all.
void BM_PlayClue(benchmark::State& state)
{
    Scene scene;
    const auto button = [&scene](const QString& name) {
        return scene.game->findChild<QAbstractButton*>(name);
    };
    std::vector<double> pick, reveal, back;
    int next = 0;
    for (auto _ : state) {
        if (next == JeopardyGameState::kColumns * JeopardyGameState::kRows) {
            state.PauseTiming();
            button(QStringLiteral("jeopardy-new-game"))->click();
            Scene::settle();
            next = 0;
            state.ResumeTiming();
        }
        const int column = next / JeopardyGameState::kRows;
        const int row = next % JeopardyGameState::kRows;
        ++next;
        pick.push_back(longestTurnAfter(
            [&] { button(QStringLiteral("jeopardy-cell-%1-%2").arg(column).arg(row))->click(); }));
        reveal.push_back(longestTurnAfter([&] { button(QStringLiteral("jeopardy-reveal"))->click(); }));
        back.push_back(longestTurnAfter([&] { button(QStringLiteral("jeopardy-correct-0"))->click(); }));
        state.SetIterationTime(std::max({pick.back(), reveal.back(), back.back()}));
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : 1000 * values[values.size() / 2];
    };
    state.counters["pick_ms"] = median(pick);
    state.counters["reveal_ms"] = median(reveal);
    state.counters["back_ms"] = median(back);
}
BENCHMARK(BM_PlayClue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Hands out a fixed cycle of values, each taken modulo the bound.
class CyclingRandom final : public RandomSource
{
public:
    explicit CyclingRandom(std::vector<int> values) : m_values(std::move(values)) {}
    int nextInt(int bound) override { return m_values[m_next++ % m_values.size()] % bound; }

private:
    std::vector<int> m_values;
    std::size_t m_next = 0;
};

class DuelScene
{
public:
    DuelScene()
    {
        timers.moveAlong(clock);
        game = std::make_unique<ReactionDuelGame>(*gameById(QStringLiteral("reaction-duel")), random, timers,
                                                  clock);
        game->resize(1440, 900);
        game->show();
        Scene::settle();
        game->findChild<QAbstractButton*>(QStringLiteral("duel-start"))->click();
        Scene::settle();
    }

    // Target 4; every step is a decoy (10 and 11 of 20 are past the 9 that bring the target),
    // alternating between symbols 5 and 3, each 600 ms after the last.
    CyclingRandom random{{10, 3, 0, 11, 4, 0}};
    test::FakeClock clock;
    test::FakeTimerSource timers;
    std::unique_ptr<ReactionDuelGame> game;
};

void BM_DuelStep(benchmark::State& state)
{
    DuelScene scene;
    for (auto _ : state) {
        // The step, the texts and the box it changes, and the repaint it asks for.
        scene.timers.advance(std::chrono::milliseconds(600));
        Scene::settle();
    }
    if (!scene.game->state().running() || scene.game->state().live())
        state.SkipWithError("the round did not stay on decoys");
}
BENCHMARK(BM_DuelStep)->Unit(benchmark::kMicrosecond);

void BM_DuelFullRepaint(benchmark::State& state)
{
    DuelScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.game->grab());
}
BENCHMARK(BM_DuelFullRepaint)->Unit(benchmark::kMicrosecond);

void BM_OpenGames(benchmark::State& state)
{
    const bool board = state.range(0) == 1;
    bench::BenchContainer fakes;
    bench::PageOpening opening(fakes.container, {PageComponent::GamesHostScreen});
    const auto visit = [&] {
        opening.makeShell();
        if (board)
            opening.open(QStringLiteral("/games"));
        opening.open(board ? QStringLiteral("/games/jeopardy") : QStringLiteral("/games"));
    };
    // The first opening pays for fonts and caches the program has warm by then.
    visit();
    std::vector<bench::PageOpening::Turns> runs;
    for (auto _ : state) {
        opening.makeShell();
        if (board)
            opening.open(QStringLiteral("/games"));
        runs.push_back(opening.open(board ? QStringLiteral("/games/jeopardy") : QStringLiteral("/games")));
        state.SetIterationTime(runs.back().cpu);
    }
    bench::reportOpenings(state, std::move(runs));
}
BENCHMARK(BM_OpenGames)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"page"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
