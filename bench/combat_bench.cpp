// One "Next turn" on the combat page, with every page update it causes, against the same
// two writes (updateEncounter + logCombat) with no page open. 30 combatants, 500 log lines,
// and the sidebar's catalog counts watched over the seed catalog plus 5,000 entries: a combat
// write must not make the catalog read again.
//
// The press may cost at most three times the bare writes, and one frame (16 ms); run it by
// hand, interleaved:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_combat
//       --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include "bench_container.h"
#include "data/app_database.h"
#include "features/combat/combat_screen.h"
#include "state/catalog_type_counts.h"
#include "state/computed_value.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/watch.h"
#include "support/store_fixture.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int kCombatants = 30;
constexpr int kLogLines = 500;
constexpr int kCatalogEntries = 5000;
// Every case presses as often from the same start: each press adds a log line.
constexpr int kPresses = 300;

class Scene
{
public:
    explicit Scene(bool page) : db(&container.read(databaseProvider).get())
    {
        for (int i = 0; i < kCatalogEntries; ++i)
            db->addHomebrew(QStringLiteral(R"({"desc":"Entry %1"})").arg(i), i % 2 ? "spell" : "item",
                            QStringLiteral("Entry %1").arg(i));
        counts = std::make_unique<WatchHandle>(container, container.read(catalogTypeCountsProvider));
        encounter = db->createEncounter(QStringLiteral("Bridge"), std::nullopt);
        db->setActiveEncounter(encounter.uuid);
        for (int i = 0; i < kCombatants; ++i)
            db->addCombatant(encounter.uuid, QStringLiteral("Foe %1").arg(i), QStringLiteral("custom"),
                             i % 20, 12, 7, 7);
        for (int i = 0; i < kLogLines; ++i)
            db->logCombat(encounter.uuid, QStringLiteral("R1 Line %1 of the fight so far").arg(i));
        if (page) {
            screen = std::make_unique<CombatScreen>(container, PageRoute{});
            screen->resize(1280, 900);
            screen->show();
        }
        settle();
    }
    ~Scene()
    {
        screen.reset();
        counts.reset();
        settle();
        container.teardown();
    }

    void settle()
    {
        test::letEventsArrive(*db);
        // The page draws one turn after a delivery.
        QCoreApplication::processEvents();
    }

    // The same writes as one press, with no page open.
    void bareStep()
    {
        const std::int64_t next = (turn + 1) % kCombatants;
        round += next == 0 ? 1 : 0;
        turn = next;
        db->updateEncounter(encounter.uuid, std::nullopt, round, turn);
        db->logCombat(encounter.uuid, QStringLiteral("R%1 Foe\u2019s turn").arg(round));
        settle();
    }

    void pressNextTurn()
    {
        screen->nextTurn();
        settle();
    }

    bench::BenchContainer fakes;
    StateContainer& container = fakes.container;
    AppDatabase* db;
    Encounter encounter;
    std::int64_t round = 1;
    std::int64_t turn = 0;
    std::unique_ptr<WatchHandle> counts;
    std::unique_ptr<CombatScreen> screen;
};

void BM_TurnWritesWithoutPage(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state)
        scene.bareStep();
}

// The same writes with the page's live queries (encounters, roster, log) followed but no
// page: what reading again costs, apart from drawing.
void BM_TurnWritesWithPageQueries(benchmark::State& state)
{
    Scene scene(false);
    std::vector<std::unique_ptr<LiveQueryBase>> queries;
    queries.push_back(scene.db->watchEncounters());
    queries.push_back(scene.db->watchCombatants(scene.encounter.uuid));
    queries.push_back(scene.db->watchCombatLog(scene.encounter.uuid));
    for (const auto& query : queries)
        query->start();
    for (auto _ : state)
        scene.bareStep();
}

void BM_NextTurnOnPage(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.pressNextTurn();
}

} // namespace

BENCHMARK(BM_TurnWritesWithoutPage)->Unit(benchmark::kMicrosecond)->Iterations(kPresses);
BENCHMARK(BM_TurnWritesWithPageQueries)->Unit(benchmark::kMicrosecond)->Iterations(kPresses);
BENCHMARK(BM_NextTurnOnPage)->Unit(benchmark::kMicrosecond)->Iterations(kPresses);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program's own style and style sheet: what a user's press really repaints with.
    ThemeController theme;
    theme.setTheme(AppTheme::light(), false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
