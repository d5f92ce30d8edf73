// One "Add entry" in an open campaign hub, with every page update it causes (the hub and
// the campaign list beneath it both follow the store), against the same save of the same
// document with no page open. 100 campaigns whose hub documents are about 20 KB each.
//
// The interface thread's cost of an edit is the ratio of the two; run it by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_campaign_hub

#include "bench_container.h"
#include "data/app_database.h"
#include "data/campaign_hub.h"
#include "features/campaigns/campaign_detail_screen.h"
#include "features/campaigns/campaigns_screen.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/store_fixture.h"

#include <QApplication>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int kCampaigns = 100;

// About 20 KB once encoded: a hub that has been kept for a while.
QString bigDocument(int seed)
{
    Json document = campaignHub::data(QStringLiteral("{}"));
    for (int i = 0; i < 60; ++i) {
        document["lore"].push_back({{"title", "Lore " + std::to_string(i)},
                                    {"body", std::string(200, char('a' + (seed + i) % 26))},
                                    {"secret", false}});
        document["places"].push_back(
            {{"name", "Place " + std::to_string(i)}, {"notes", std::string(80, 'p')}});
    }
    return campaignHub::encode(document);
}

class Scene
{
public:
    explicit Scene(bool pages)
    {
        db = &container.read(databaseProvider).get();
        for (int i = 0; i < kCampaigns; ++i) {
            const Campaign campaign =
                db->createCampaign(QStringLiteral("Campaign %1").arg(i), QString(), bigDocument(i));
            if (i == kCampaigns / 2)
                target = campaign;
        }
        document = campaignHub::data(target.dataJson);
        if (pages) {
            stack = std::make_unique<QStackedWidget>();
            stack->resize(1280, 900);
            list = new CampaignsScreen(container, PageRoute{});
            PageRoute route;
            route.params.uuid = target.uuid;
            hub = new CampaignDetailScreen(container, route);
            stack->addWidget(list);
            stack->addWidget(hub);
            stack->setCurrentWidget(hub);
            stack->show();
            hub->toggle(QStringLiteral("society"));
            hub->toggle(QStringLiteral("botany"));
        }
        settle();
    }

    ~Scene()
    {
        stack.reset();
        settle();
        container.teardown();
    }

    void settle()
    {
        test::letEventsArrive(*db);
        QCoreApplication::processEvents(); // the list's one-shot pass runs after its update
    }

    bench::BenchContainer fakes;
    StateContainer& container = fakes.container;
    AppDatabase* db = nullptr;
    Campaign target;
    Json document;
    std::unique_ptr<QStackedWidget> stack;
    CampaignsScreen* list = nullptr;
    CampaignDetailScreen* hub = nullptr;
};

// Every case makes the same edits from the same start: each pushes one entry, so a case
// that ran more iterations would measure a larger document.
constexpr int kEdits = 400;

Json entry()
{
    return Json{{"name", "Entry"}, {"notes", ""}};
}

void BM_SaveWithoutPages(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state) {
        scene.document["society"].push_back(entry());
        campaignHub::save(*scene.db, scene.target, scene.document);
        scene.settle();
    }
}

void BM_AddEntryWithHubAndList(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state) {
        scene.hub->addNamedItem("society", QStringLiteral("Entry"));
        scene.settle();
    }
}

} // namespace

BENCHMARK(BM_SaveWithoutPages)->Unit(benchmark::kMicrosecond)->Iterations(kEdits);
BENCHMARK(BM_AddEntryWithHubAndList)->Unit(benchmark::kMicrosecond)->Iterations(kEdits);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
