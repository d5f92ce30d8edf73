// The dashboard alive in its branch behind an open sheet, as the sheet's autosave reaches it:
// one saveCharacter with every update it causes, against the same save with the dashboard's
// six values watched by bare listeners; and ticking a party member in the one-shot planner.
// 1,000 characters (4 KB sheets), 300 NPC sheets, 500 NPC cards, 200 campaigns and 2,000
// sessions, the program's theme.
//
// Run it by hand, reading the medians:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_dashboard --benchmark_repetitions=6
//       --benchmark_enable_random_interleaving=true   (on one line)

#include "bench_container.h"
#include "bench_sheets.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/one_shot/one_shot_screen.h"
#include "screen_bench_main.h"
#include "state/auth_controller.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/object_value.h"
#include "state/session_providers.h"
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

// Each benchmark builds its Scene before the timed loop, so filling the store and opening the
// pages stay out of the figures. The constructor fills the store, remembers the character halfway
// through as the target, then adds listeners or pages and waits for them to settle. The loop
// repeats save() or tick(), which process events themselves, so the updates they cause are timed
// with them. tick() needs the planner scene, as the others leave that pointer null.
constexpr int kCharacters = 1000;
constexpr int kNpcSheets = 300;
constexpr int kNpcCards = 500;
constexpr int kCampaigns = 200;
constexpr int kSessions = 2000;
constexpr int kSaves = 200;

// none opens no window, and sheetAlone puts an empty widget where the dashboard would be; both
// watch the six values through bare listeners. dashboardBeneath and planner add no such listeners.
enum class Page { none, dashboardBeneath, sheetAlone, planner };

SheetData benchSheet(int index)
{
    return SheetData(bench::fourKilobyteSheet(index));
}

class Scene
{
public:
    explicit Scene(Page page)
    {
        // Replaced before the first read from the container and before a page is built, so the
        // pages find the fake dialogs.
        fakes.container.override(fileDialogsProvider, [](StateContainer&) {
            return std::make_unique<ObjectValue<FileDialogs>>(std::make_unique<test::FakeFileDialogs>());
        });
        db = &fakes.container.read(databaseProvider).get();
        fill();
        m_sheet = benchSheet(kCharacters / 2);
        test::letEventsArrive(*db);

        if (page == Page::none || page == Page::sheetAlone) {
            // One QObject is the context of all six watches, so the destructor can end them
            // together by resetting it.
            listener = std::make_unique<QObject>();
            StateContainer& c = fakes.container;
            c.watch(authProvider, listener.get(), [] {});
            c.watch(charactersProvider, listener.get(), [] {});
            c.watch(campaignsProvider, listener.get(), [] {});
            c.watch(npcsProvider, listener.get(), [] {});
            c.watch(sheetNpcsProvider, listener.get(), [] {});
            c.watch(sessionsProvider, listener.get(), [] {});
        }
        if (page != Page::none) {
            stack = std::make_unique<QStackedWidget>();
            stack->resize(1280, 900);
            if (page == Page::planner) {
                planner = new OneShotScreen(fakes.container, PageRoute{});
                stack->addWidget(planner);
            } else {
                stack->addWidget(page == Page::sheetAlone
                                     ? new QWidget
                                     : new DashboardScreen(fakes.container, PageRoute{}));
                PageRoute route;
                route.params.uuid = target.uuid;
                auto* sheet = new CharacterSheetScreen(fakes.container, route);
                stack->addWidget(sheet);
                // A QStackedWidget shows the first widget added to it, so without this call the
                // dashboard would stay in front of the sheet.
                stack->setCurrentWidget(sheet);
            }
            stack->show();
        }
        settle();
        // The planner's party card is made a turn after the planner first paints.
        while (planner && !planner->partyView())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
    }

    ~Scene()
    {
        // Pages and listeners go while the container still works, then events are processed for
        // whatever their removal left queued, and only then is the container torn down.
        stack.reset();
        listener.reset();
        settle();
        fakes.container.teardown();
    }

    void settle()
    {
        // The order matters: the store's deliveries come first, and the extra turn then runs work
        // they posted, which would otherwise fall into the next timed pass.
        test::letEventsArrive(*db);
        QCoreApplication::processEvents();
    }

    void save()
    {
        // The value differs from the one saved before, so no save repeats the last document: saves
        // 1 to 49 write 1 to 49, save 50 writes 0 and save 51 writes 1 again.
        m_sheet.combat()["hp"] = ++m_saves % 50;
        db->saveCharacter(target, m_sheet);
        settle();
    }

    void tick()
    {
        // Each call undoes the one before, so the timed passes alternate between adding and
        // removing the same member. Only one round of events follows, without the wait for the
        // store that settle() makes.
        planner->toggleMember(target.uuid);
        QCoreApplication::processEvents();
    }

    bench::BenchContainer fakes;
    test::WindowStorePointer db;
    Character target;
    std::unique_ptr<QObject> listener;
    std::unique_ptr<QStackedWidget> stack;
    // Owned by the stack once added to it.
    OneShotScreen* planner = nullptr;

private:
    void fill()
    {
        for (int i = 0; i < kCharacters; ++i) {
            SheetData sheet = benchSheet(i);
            const Character created = db->createCharacter(false, QStringLiteral("Hero %1").arg(i), sheet);
            // This is "Hero 500". The constructor builds m_sheet from the same index, so saves
            // start from the content this character was created with.
            if (i == kCharacters / 2)
                target = created;
            fakes.clock.advanceMillis(1000);
        }
        for (int i = 0; i < kNpcSheets; ++i) {
            SheetData sheet = benchSheet(i);
            db->createCharacter(true, QStringLiteral("Villager %1").arg(i), sheet);
            fakes.clock.advanceMillis(1000);
        }
        for (int i = 0; i < kNpcCards; ++i) {
            db->createNpc(QStringLiteral("Card %1").arg(i),
                          QStringLiteral(R"({"npc_type":"Merchant","class_name":"Rogue"})"));
            fakes.clock.advanceMillis(1000);
        }
        std::vector<QString> campaigns;
        for (int i = 0; i < kCampaigns; ++i) {
            campaigns.push_back(db->createCampaign(QStringLiteral("Campaign %1").arg(i), QString()).uuid);
            fakes.clock.advanceMillis(1000);
        }
        // Read once, after the clock's last step, so all sessions are placed around the same
        // moment.
        const Timestamp now = fakes.clock.utcNow();
        for (int i = 0; i < kSessions; ++i) {
            // Half past, half to come.
            const std::int64_t offset = std::int64_t(i - kSessions / 2) * 3'600'000'000;
            // Every third session has no campaign and the rest go round the 200: session 3 has
            // none, session 400 gets campaign 0 and session 401 campaign 1.
            db->createSession(
                i % 3 ? std::optional<QString>(campaigns[std::size_t(i) % campaigns.size()]) : std::nullopt,
                std::nullopt, QString(), Timestamp::fromUtcMicros(now.microsSinceEpoch() + offset),
                QStringLiteral("Session %1").arg(i));
        }
    }

    SheetData m_sheet;
    int m_saves = 0;
};

void BM_SaveWithBareListeners(benchmark::State& state)
{
    Scene scene(Page::none);
    for (auto _ : state)
        scene.save();
}

// Read against BM_SaveWithSheetAlone, which has the same sheet in front: the gap is the
// dashboard's cost over an empty widget and bare listeners.
void BM_SaveWithDashboardBehindSheet(benchmark::State& state)
{
    Scene scene(Page::dashboardBeneath);
    for (auto _ : state)
        scene.save();
}

// What the open sheet itself costs a save, with the six values watched bare.
void BM_SaveWithSheetAlone(benchmark::State& state)
{
    Scene scene(Page::sheetAlone);
    for (auto _ : state)
        scene.save();
}

void BM_TickPartyMember(benchmark::State& state)
{
    Scene scene(Page::planner);
    for (auto _ : state)
        scene.tick();
}

} // namespace

// With a fixed count the library need not rerun the function to find one, which would fill the
// large store again each time.
BENCHMARK(BM_SaveWithBareListeners)->Unit(benchmark::kMicrosecond)->Iterations(kSaves);
BENCHMARK(BM_SaveWithDashboardBehindSheet)->Unit(benchmark::kMicrosecond)->Iterations(kSaves);
BENCHMARK(BM_SaveWithSheetAlone)->Unit(benchmark::kMicrosecond)->Iterations(kSaves);
BENCHMARK(BM_TickPartyMember)->Unit(benchmark::kMicrosecond)->Iterations(kSaves);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
