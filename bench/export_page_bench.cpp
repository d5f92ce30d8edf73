// The export page with 200 characters (sheets of about 4 KB) on the Characters tab, open in a
// desktop-sized window in the program's theme.
//
// "OpenFromAnotherSection" opens the page as a click in the settings contents does, from the
// account section, over 1,000 characters (their rows summarised, as a moment after sign-in),
// 300 NPCs and 100 campaigns, in the settings frame's panel at the size it has in a 1440 by
// 900 window: the interface thread's CPU time until the page has settled (the benchmark's
// time) and the longest single turn in it (turn_ms; the bound is 6.5 ms here).
//
// "Save" is one saveCharacter of a character elsewhere with every update it causes, against
// the same write with charactersProvider watched by a bare listener: the page's own share
// should be small next to the query's re-run. "Tick" (one row) and "SelectAll" (every row,
// then none) must each stay within a frame (16 ms). Run by hand:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_export_page

#include "bench_container.h"
#include "bench_sheets.h"
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/list/character_summary_store.h"
#include "features/characters/list/characters_screen.h"
#include "features/settings/export_checklist.h"
#include "features/settings/export_page.h"
#include "features/settings/settings_layout.h"
#include "screen_bench_main.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/window_store.h"
#include "theme/theme_controller.h"
#include "thread_clock.h"
#include "ui/list_row_view.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace rurevuru;

namespace {

constexpr int kCharacters = 200;

// A sheet of about 4 KB: classes, a race and a long backstory.
SheetData sheetOf(int i)
{
    Json document = Json::object();
    document["overview"] = Json{{"classes", Json::array({Json{{"name", "Wizard"}, {"level", 1 + i % 20}}})},
                                {"race", "Elf"},
                                {"subrace", "High Elf"}};
    document["story"] = Json{{"backstory", std::string(3800, char('a' + i % 26))}};
    return SheetData(document);
}

class Scene
{
public:
    explicit Scene(bool page) : db(&container.read(databaseProvider).get())
    {
        for (int i = 0; i < kCharacters; ++i) {
            SheetData sheet = sheetOf(i);
            const Character made =
                db->createCharacter(false, QStringLiteral("Hero %1").arg(i, 3, 10, QChar('0')), sheet);
            if (i == kCharacters / 2)
                target = made;
        }
        if (page) {
            window = std::make_unique<QWidget>();
            window->resize(1280, 900);
            auto* layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            screen = new ExportPage(container);
            layout->addWidget(screen);
            window->show();
        } else {
            list = &container.read(charactersProvider);
            QObject::connect(list, &StateValue::changed, list,
                             [this] { benchmark::DoNotOptimize(list->state().latest()); });
        }
        settle();
    }

    ~Scene()
    {
        window.reset();
        settle();
        container.teardown();
    }

    void settle()
    {
        test::letEventsArrive(*db);
        // Pages update one turn after a delivery.
        QCoreApplication::processEvents();
    }

    void save()
    {
        SheetData sheet = sheetOf(++m_saves);
        db->saveCharacter(target, sheet);
        settle();
    }

    void click(QWidget* widget, const QPoint& at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    void tickRow()
    {
        ExportChecklist* list = screen->itemChecklist();
        click(list->view()->viewport(), list->rowRect(kCharacters / 2).center());
    }

    void selectAll() { click(screen->itemSelectAll(), QPoint(4, 4)); }

    bench::BenchContainer fakes;
    StateContainer& container = fakes.container;
    test::WindowStorePointer db;
    Character target;
    std::unique_ptr<QWidget> window;
    ExportPage* screen = nullptr;
    StreamValue<std::vector<Character>>* list = nullptr;

private:
    int m_saves = 0;
};

void BM_SaveWithBareListener(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state)
        scene.save();
}

void BM_SaveWithPage(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.save();
}

void BM_TickRow(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.tickRow();
}

void BM_SelectAll(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.selectAll();
}

// What one changed sheet costs the page at least: its meta line read from the new text.
void BM_CharacterMeta(benchmark::State& state)
{
    Character character;
    character.sheetJson = sheetOf(7).encode();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportPageState::characterMeta(character));
}

class SectionScene
{
public:
    SectionScene() : db(&fakes.container.read(databaseProvider).get())
    {
        for (int i = 0; i < 1000; ++i) {
            SheetData sheet(bench::fourKilobyteSheet(i));
            db->createCharacter(false, QStringLiteral("Hero %1").arg(i, 4, 10, QLatin1Char('0')), sheet);
        }
        for (int i = 0; i < 300; ++i)
            db->createNpc(QStringLiteral("Npc %1").arg(i, 3, 10, QLatin1Char('0')),
                          QStringLiteral(R"({"race":"Human","role":"Innkeeper"})"));
        for (int i = 0; i < 100; ++i)
            db->createCampaign(QStringLiteral("Campaign %1").arg(i), QString());
        // Held as the shell holds the lists from sign-in on, and summarised on workers.
        fakes.container.watch(charactersProvider, m_holder.get(), [] {});
        fakes.container.watch(campaignsProvider, m_holder.get(), [] {});
        fakes.container.watch(npcsProvider, m_holder.get(), [] {});
        CharactersScreen::prepareSummaries(fakes.container);
        while (fakes.container.read(characterSummariesProvider).cache().busy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window = std::make_unique<SettingsLayout>(fakes.container, QStringLiteral("account"));
        window->resize(890, 840);
        window->show();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    ~SectionScene()
    {
        window.reset();
        m_holder.reset();
        QCoreApplication::processEvents();
        fakes.container.teardown();
    }

    // The section's change, then every turn until a few in a row find nothing to do.
    void open(const QString& section)
    {
        double start = bench::threadSeconds();
        window->showSection(section);
        longest = std::max(longest, bench::threadSeconds() - start);
        for (int quiet = 0, turns = 0; quiet < 4 && turns < 200; ++turns) {
            start = bench::threadSeconds();
            QCoreApplication::processEvents();
            const double spent = bench::threadSeconds() - start;
            longest = std::max(longest, spent);
            quiet = spent < 0.0005 ? quiet + 1 : 0;
        }
    }

    bench::BenchContainer fakes;
    test::WindowStorePointer db;
    std::unique_ptr<SettingsLayout> window;
    double longest = 0;

private:
    std::unique_ptr<QObject> m_holder = std::make_unique<QObject>();
};

void BM_OpenFromAnotherSection(benchmark::State& state)
{
    SectionScene scene;
    // The first opening pays for fonts and caches the program has warm by then.
    scene.open(QStringLiteral("export"));
    scene.open(QStringLiteral("account"));
    std::vector<double> longest;
    for (auto _ : state) {
        scene.longest = 0;
        const double cpu = bench::threadSeconds();
        scene.open(QStringLiteral("export"));
        state.SetIterationTime(bench::threadSeconds() - cpu);
        longest.push_back(scene.longest);
        state.PauseTiming();
        scene.open(QStringLiteral("account"));
        state.ResumeTiming();
    }
    std::sort(longest.begin(), longest.end());
    state.counters["turn_ms"] = 1000 * longest[longest.size() / 2];
    state.counters["turn_max_ms"] = 1000 * longest.back();
}

} // namespace

BENCHMARK(BM_OpenFromAnotherSection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CharacterMeta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWithBareListener)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_SaveWithPage)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_TickRow)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Iterations(60);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
