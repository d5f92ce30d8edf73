// The character list beneath an open sheet, as the sheet's autosave reaches it: one
// saveCharacter with every update it causes, against the same save with charactersProvider
// watched by a bare listener; and the same save with the list on screen, which redraws.
// 1,000 characters with 4 KB sheets of 20 changelog entries each, the program's theme.
//
// Run it by hand, reading the medians:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_characters_list --benchmark_repetitions=6
//       --benchmark_enable_random_interleaving=true   (on one line)

#include "bench_sheets.h"
#include "bench_container.h"
#include "page_opening.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/list/characters_screen.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "screen_bench_main.h"
#include "state/character_providers.h"
#include "state/shell_providers.h"
#include "state/social_providers.h"
#include "state/object_value.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_file_dialogs.h"
#include "support/ui/window_store.h"
#include "theme/theme_controller.h"

#include <QApplication>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int kCharacters = 1000;
constexpr int kChangelog = 20;
constexpr int kSaves = 200;

enum class Page { none, beneath, shown, sheetAlone };

// About 4 KB of sheet: classes, a race and background, notes and 20 changelog entries.
SheetData benchSheet(int index)
{
    return SheetData(bench::fourKilobyteSheet(index, kChangelog));
}

class Scene
{
public:
    explicit Scene(Page page)
    {
        // The sheet page asks for the dialogs of its images; nothing here opens one.
        fakes.container.override(fileDialogsProvider, [](StateContainer&) {
            return std::make_unique<ObjectValue<FileDialogs>>(std::make_unique<test::FakeFileDialogs>());
        });
        db = &fakes.container.read(databaseProvider).get();
        for (int i = 0; i < kCharacters; ++i) {
            SheetData sheet = benchSheet(i);
            const Character created = db->createCharacter(false, QStringLiteral("Hero %1").arg(i), sheet);
            if (i == kCharacters / 2)
                target = created;
            fakes.clock.advanceMillis(1000);
        }
        m_sheet = benchSheet(kCharacters / 2);
        test::letEventsArrive(*db);

        if (page == Page::none || page == Page::sheetAlone) {
            listener = std::make_unique<QObject>();
            fakes.container.watch(charactersProvider, listener.get(), [] {});
        }
        if (page != Page::none) {
            stack = std::make_unique<QStackedWidget>();
            stack->resize(1280, 900);
            // Without the list, an empty page takes its place in the stack.
            stack->addWidget(page == Page::sheetAlone ? new QWidget
                                                      : new CharactersScreen(fakes.container, PageRoute{}));
            if (page == Page::beneath || page == Page::sheetAlone) {
                PageRoute route;
                route.params.uuid = target.uuid;
                auto* sheet = new CharacterSheetScreen(fakes.container, route);
                stack->addWidget(sheet);
                stack->setCurrentWidget(sheet);
            }
            stack->show();
        }
        settle();
    }

    ~Scene()
    {
        stack.reset();
        listener.reset();
        settle();
        fakes.container.teardown();
    }

    void settle()
    {
        test::letEventsArrive(*db);
        QCoreApplication::processEvents();
    }

    // The sheet page's autosave: the working copy written back with a new hit point total.
    void save()
    {
        m_sheet.combat()["hp"] = ++m_saves % 50;
        db->saveCharacter(target, m_sheet);
        settle();
    }

    bench::BenchContainer fakes;
    test::WindowStorePointer db;
    Character target;
    std::unique_ptr<QObject> listener;
    std::unique_ptr<QStackedWidget> stack;

private:
    SheetData m_sheet;
    int m_saves = 0;
};

void BM_SaveWithBareListener(benchmark::State& state)
{
    Scene scene(Page::none);
    for (auto _ : state)
        scene.save();
}

void BM_SaveWithListBeneathSheet(benchmark::State& state)
{
    Scene scene(Page::beneath);
    for (auto _ : state)
        scene.save();
}

// What the open sheet itself costs a save, without the list: the share of the list is the
// difference between this and the case above.
void BM_SaveWithSheetAlone(benchmark::State& state)
{
    Scene scene(Page::sheetAlone);
    for (auto _ : state)
        scene.save();
}

void BM_SaveWithListShown(benchmark::State& state)
{
    Scene scene(Page::shown);
    for (auto _ : state)
        scene.save();
}

// The account the real program is measured on, its lists held (by holder) and summarised as
// a moment after sign-in.
void holdSummarisedAccount(bench::BenchContainer& fakes, QObject& holder)
{
    bench::fillReferenceAccount(fakes.container.read(databaseProvider).get());
    const auto nothing = [] {};
    fakes.container.watch(pinsProvider, &holder, nothing);
    fakes.container.watch(charactersProvider, &holder, nothing);
    fakes.container.watch(sharedItemsProvider, &holder, nothing);
    bench::PageOpening::settle();
    while (!CharactersScreen::prepareSummaries(fakes.container))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (fakes.container.read(characterSummariesProvider).cache().busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The list opened from the sidebar over the account the real program is measured on, its
// lists held and summarised as a moment after sign-in, but the page not yet made ahead of
// the visit: the click makes it. Reports the longest turn of the opening (turn_ms).
void BM_OpenFromSidebar(benchmark::State& state)
{
    bench::BenchContainer fakes;
    QObject holder;
    holdSummarisedAccount(fakes, holder);
    {
        bench::PageOpening opening(fakes.container, {PageComponent::CharactersScreen});
        bench::timeOpenings(state, opening, QStringLiteral("/characters"));
    }
    QCoreApplication::processEvents();
    fakes.container.teardown();
}

// As above, with the page made ahead by the warm-up's first step and nothing more: the
// click finds it made and styled, not yet put in its stack nor laid out.
void BM_OpenHalfMadeFromSidebar(benchmark::State& state)
{
    bench::BenchContainer fakes;
    QObject holder;
    holdSummarisedAccount(fakes, holder);
    {
        bench::PageOpening opening(fakes.container, {PageComponent::CharactersScreen});
        const QString location = QStringLiteral("/characters");
        opening.makeShell();
        opening.open(location);
        std::vector<bench::PageOpening::Turns> runs;
        for (auto _ : state) {
            state.PauseTiming();
            opening.makeShell();
            opening.prepare(location);
            state.ResumeTiming();
            runs.push_back(opening.open(location));
            state.SetIterationTime(runs.back().cpu);
        }
        bench::reportOpenings(state, std::move(runs));
    }
    QCoreApplication::processEvents();
    fakes.container.teardown();
}

} // namespace

BENCHMARK(BM_OpenHalfMadeFromSidebar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenFromSidebar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SaveWithBareListener)->Unit(benchmark::kMicrosecond)->Iterations(kSaves);
BENCHMARK(BM_SaveWithListBeneathSheet)->Unit(benchmark::kMicrosecond)->Iterations(kSaves);
BENCHMARK(BM_SaveWithSheetAlone)->Unit(benchmark::kMicrosecond)->Iterations(kSaves);
BENCHMARK(BM_SaveWithListShown)->Unit(benchmark::kMicrosecond)->Iterations(50);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
