// One "Next turn" (and one "Dmg" press, one death-save press) on the combat page, with every page update it
// causes, against the same writes (updateEncounter + logCombat) with no page open. 500 combatants, 2,000 log
// lines, and the sidebar's catalog counts watched over the seed catalog plus 5,000 entries: a combat write
// must not make the catalog read again, and a new log line must not make the whole log read again.
//
// BM_OpenCombat opens the page from another branch over the reference account with a fight
// of `combatants` running (0: the start card), and BM_AddCombatants adds that many to the fight
// on screen at once (Add party roster): the click's turn and each turn after it until the page
// has made what it makes (turn_ms, the longest, held to 6.5 ms; cpu_ms, all of them).
//
// A press may cost at most one frame (16 ms); run it by hand, interleaved:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_combat
//       --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include "bench_container.h"
#include "data/store/app_database.h"
#include "features/combat/combat_screen.h"
#include "features/combat/combatant_card.h"
#include "features/combat/encounter_main.h"
#include "page_opening.h"
#include "screen_bench_main.h"
#include "state/catalog_type_counts.h"
#include "state/computed_value.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/watch.h"
#include "support/ui/window_store.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "thread_clock.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int kCombatants = 500;
constexpr int kLogLines = 2000;
constexpr int kCatalogEntries = 5000;
// Every case presses as often from the same start: each press adds a log line.
constexpr int kPresses = 300;

class Scene
{
public:
    enum class Target { none, standing, down };

    explicit Scene(bool page, Target withTarget = Target::none) : db(&container.read(databaseProvider).get())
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
        // The one every "Dmg" press hits, at the top of the roster with HP to spare, or the one
        // whose death saves are marked, down at the top.
        if (withTarget == Target::standing)
            db->addCombatant(encounter.uuid, QStringLiteral("Target"), QStringLiteral("custom"), 30, 12, 9999,
                             9999);
        if (withTarget == Target::down)
            db->addCombatant(encounter.uuid, QStringLiteral("Target"), QStringLiteral("custom"), 30, 12, 0,
                             9);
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
        // The page draws one turn after a delivery, and makes new cards over the turns after.
        QCoreApplication::processEvents();
        while (screen && screen->opening())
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

    // The writes of one "Dmg" press of 1 on the target, with no page open.
    void bareDamage()
    {
        --targetHp;
        CombatantChanges changes;
        changes.hp = targetHp;
        db->updateCombatant(targetId(), changes);
        db->logCombat(encounter.uuid, QStringLiteral("R1 Target took 1 (HP %1/9999)").arg(targetHp));
        settle();
    }

    void pressDamage()
    {
        CombatantCard* card = screen->roster()->rows().front();
        if (card->amountField()->text().isEmpty())
            card->amountField()->setText(QStringLiteral("1"));
        card->pressDamage();
        settle();
    }

    // "+ Success" until three are marked, then "Reset saves": every press writes.
    void pressDeathSave()
    {
        CombatantCard* card = screen->roster()->rows().front();
        const char* button = ++saves % 4 == 0 ? "combatantResetSaves" : "combatantSuccess";
        card->findChild<QPushButton*>(QLatin1String(button))->click();
        settle();
    }

    std::int64_t targetId()
    {
        if (target == 0) {
            auto query = db->watchCombatants(encounter.uuid);
            query->start();
            target = query->result().front().id;
        }
        return target;
    }

    void pressNextTurn()
    {
        screen->nextTurn();
        settle();
    }

    bench::BenchContainer fakes;
    StateContainer& container = fakes.container;
    test::WindowStorePointer db;
    Encounter encounter;
    std::int64_t round = 1;
    std::int64_t turn = 0;
    std::int64_t target = 0;
    std::int64_t targetHp = 9999;
    int saves = 0;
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

// One "Dmg" press on the page (its card's writes and every update they cause) against the
// same two writes with no page open: a delivery that changes one combatant redraws one card.
void BM_DamageWritesWithoutPage(benchmark::State& state)
{
    Scene scene(false, Scene::Target::standing);
    for (auto _ : state)
        scene.bareDamage();
}

void BM_DamageOnPage(benchmark::State& state)
{
    Scene scene(true, Scene::Target::standing);
    for (auto _ : state)
        scene.pressDamage();
}

void BM_DeathSaveOnPage(benchmark::State& state)
{
    Scene scene(true, Scene::Target::down);
    for (auto _ : state)
        scene.pressDeathSave();
}

void addFoes(AppDatabase& db, const Encounter& fight, int count)
{
    for (int i = 0; i < count; ++i)
        db.addCombatant(fight.uuid, QStringLiteral("Hero %1").arg(i), QStringLiteral("custom"), 20 - i % 20,
                        14, 20 + i, 20 + i);
}

// The reference account's first campaign with a fight of `count` combatants running, or none.
Encounter runningFight(AppDatabase& db, int count)
{
    auto campaigns = db.watchCampaigns();
    campaigns->start();
    Encounter fight = db.createEncounter(QStringLiteral("Bridge"), campaigns->result().front().uuid);
    db.setActiveEncounter(fight.uuid);
    addFoes(db, fight, count);
    return fight;
}

void BM_OpenCombat(benchmark::State& state)
{
    bench::BenchContainer fakes;
    AppDatabase& db = fakes.container.read(databaseProvider).get();
    bench::fillReferenceAccount(db);
    if (state.range(0) > 0)
        runningFight(db, int(state.range(0)));
    {
        bench::PageOpening opening(fakes.container, {PageComponent::CombatScreen});
        bench::timeOpenings(state, opening, QStringLiteral("/combat"));
    }
    QCoreApplication::processEvents();
    fakes.container.teardown();
}

void BM_AddCombatants(benchmark::State& state)
{
    bench::BenchContainer fakes;
    AppDatabase& db = fakes.container.read(databaseProvider).get();
    bench::fillReferenceAccount(db);
    std::vector<bench::PageOpening::Turns> runs;
    {
        bench::PageOpening opening(fakes.container, {PageComponent::CombatScreen});
        for (auto _ : state) {
            state.PauseTiming();
            const Encounter fight = runningFight(db, 0);
            opening.makeShell();
            opening.open(QStringLiteral("/combat"));
            state.ResumeTiming();
            runs.push_back(bench::PageOpening::timeTurns([&] { addFoes(db, fight, int(state.range(0))); }));
            state.SetIterationTime(runs.back().cpu);
        }
    }
    bench::reportOpenings(state, std::move(runs));
    QCoreApplication::processEvents();
    fakes.container.teardown();
}

} // namespace

BENCHMARK(BM_OpenCombat)->Arg(0)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AddCombatants)->Arg(1)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DamageWritesWithoutPage)->Unit(benchmark::kMicrosecond)->Iterations(kPresses);
BENCHMARK(BM_DamageOnPage)->Unit(benchmark::kMicrosecond)->Iterations(kPresses);
BENCHMARK(BM_DeathSaveOnPage)->Unit(benchmark::kMicrosecond)->Iterations(kPresses);
BENCHMARK(BM_TurnWritesWithoutPage)->Unit(benchmark::kMicrosecond)->Iterations(kPresses);
BENCHMARK(BM_TurnWritesWithPageQueries)->Unit(benchmark::kMicrosecond)->Iterations(kPresses);
BENCHMARK(BM_NextTurnOnPage)->Unit(benchmark::kMicrosecond)->Iterations(kPresses);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
