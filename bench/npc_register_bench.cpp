// One save of a lite NPC from its detail page, with every update it causes (the detail page
// and the register beneath it both follow the cards), against the same save with the cards
// followed by a listener that does nothing. 1,000 lite cards and 300 NPC sheets.
//
// "OpenRegister" opens the register as a click in the sidebar does and "OpenCard" a lite card
// from the register's first row, over the account the real program is measured on (300 lite
// cards, 1,000 characters, 100 campaigns), the lists held and their rows summarised as a
// moment after sign-in: the longest single turn of the opening (turn_ms; the bound is 6.5 ms
// here), the click's own turn and the interface thread's CPU for the whole opening.
//
// Run it by hand, both cases interleaved, and read the medians:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/bench_npc_register --benchmark_repetitions=6
//       --benchmark_enable_random_interleaving=true (one line)

#include "bench_container.h"
#include "data/documents/lite_npc.h"
#include "data/sheet/sheet_data.h"
#include "features/npcs/npc_detail_screen.h"
#include "features/npcs/npc_edit_form.h"
#include "features/npcs/npcs_screen.h"
#include "page_opening.h"
#include "screen_bench_main.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/watch_member.h"
#include "support/ui/window_store.h"
#include "theme/theme_controller.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int kCards = 1000;
constexpr int kSheets = 300;
constexpr int kSaves = 300;

QString cardDocument(int i)
{
    Json document = Json::object();
    document["npc_type"] = i % 3 == 0 ? "Villain" : "Ally";
    document["class_name"] = "Guard";
    document["race"] = "Human";
    document["ac"] = 10 + i % 8;
    document["hp"] = 5 + i % 40;
    document["hp_max"] = 45;
    document["description"] = std::string(200, char('a' + i % 26));
    return liteNpc::encode(document);
}

class Scene
{
public:
    explicit Scene(bool pages) : db(&container.read(databaseProvider).get())
    {
        for (int i = 0; i < kCards; ++i) {
            const Npc npc =
                db->createNpc(QStringLiteral("Card %1").arg(i, 4, 10, QLatin1Char('0')), cardDocument(i));
            if (i == kCards / 2)
                target = npc;
        }
        for (int i = 0; i < kSheets; ++i) {
            SheetData sheet(Json{
                {"overview",
                 {{"race", "Elf"}, {"classes", Json::array({Json{{"name", "Wizard"}, {"level", 5}}})}}}});
            db->createCharacter(true, QStringLiteral("Sheet %1").arg(i), sheet);
        }
        if (pages) {
            stack = std::make_unique<QStackedWidget>();
            stack->resize(1280, 900);
            registerPage = new NpcsScreen(container, PageRoute{});
            stack->addWidget(registerPage);
            PageRoute route;
            route.params.uuid = target.uuid;
            route.params.editing = true;
            detail = new NpcDetailScreen(container, route);
            stack->addWidget(detail);
            stack->setCurrentWidget(detail);
            stack->show();
        } else {
            cards.follow(container, npcsProvider, &listener, [] {});
        }
        settle();
    }

    ~Scene()
    {
        stack.reset();
        cards.reset();
        settle();
        container.teardown();
    }

    void settle()
    {
        test::letEventsArrive(*db);
        // Pages update one turn after a delivery.
        QCoreApplication::processEvents();
    }

    // What the form would store, written straight to the store.
    void saveBare()
    {
        Json document = liteNpc::decode(target.dataJson);
        document["hp"] = ++m_hp;
        document["hp_current"] = m_hp;
        db->saveNpc(target, liteNpc::encode(document), target.name);
        settle();
    }

    // The same change typed into the detail page's form and saved there.
    void saveFromPage()
    {
        detail->editForm()->field(QStringLiteral("npcHp"))->setText(QString::number(++m_hp));
        detail->save();
        settle();
    }

    bench::BenchContainer fakes;
    StateContainer& container = fakes.container;
    test::WindowStorePointer db;
    Npc target;
    QObject listener;
    WatchMember<StreamValue<std::vector<Npc>>> cards;
    std::unique_ptr<QStackedWidget> stack;
    NpcDetailScreen* detail = nullptr;
    NpcsScreen* registerPage = nullptr;

private:
    int m_hp = 0;
};

// Back on the register after a save made above it: the catch-up of one changed row among
// all the others, then the detail page shown again.
void BM_RegisterCatchUpAfterSave(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state) {
        scene.saveFromPage();
        scene.stack->setCurrentWidget(scene.registerPage);
        scene.settle();
        scene.stack->setCurrentWidget(scene.detail);
        scene.settle();
    }
}

void BM_SaveWithBareListener(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state)
        scene.saveBare();
}

void BM_SaveFromDetailOverRegister(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.saveFromPage();
}

// The register (location "/npcs") opened from another branch, or a card opened from the
// register (any other location).
void openFromSidebar(benchmark::State& state, const QString& location)
{
    bench::BenchContainer fakes;
    StateContainer& container = fakes.container;
    bench::fillReferenceAccount(container.read(databaseProvider).get());
    QObject holder;
    container.watch(npcsProvider, &holder, [] {});
    container.watch(sheetNpcsProvider, &holder, [] {});
    container.watch(campaignsProvider, &holder, [] {});
    container.watch(pinsProvider, &holder, [] {});
    test::letEventsArrive(test::WindowStore(container.read(databaseProvider).get()));
    NpcsScreen::prepareSummaries(container);
    bench::PageOpening::settle();
    const bool card = location != QLatin1String("/npcs");
    const QString from = card ? QStringLiteral("/npcs") : QStringLiteral("/");
    {
        bench::PageOpening opening(container, {PageComponent::NpcsScreen, PageComponent::NpcDetailScreen});
        bench::timeOpenings(state, opening, location, from);
    }
    QCoreApplication::processEvents();
    container.teardown();
}

void BM_OpenRegister(benchmark::State& state)
{
    openFromSidebar(state, QStringLiteral("/npcs"));
}

void BM_OpenCard(benchmark::State& state)
{
    openFromSidebar(state, QStringLiteral("/npcs/") + QString::fromStdString(bench::id("nnnnnnnn", 0)));
}

} // namespace

BENCHMARK(BM_OpenRegister)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenCard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SaveWithBareListener)->Unit(benchmark::kMicrosecond)->Iterations(kSaves);
BENCHMARK(BM_SaveFromDetailOverRegister)->Unit(benchmark::kMicrosecond)->Iterations(kSaves);
BENCHMARK(BM_RegisterCatchUpAfterSave)->Unit(benchmark::kMicrosecond)->Iterations(20);

int main(int argc, char** argv)
{
    return rurevuru::bench::runScreenBenchmarks(argc, argv);
}
