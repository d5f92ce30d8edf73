// One "Add entry" in a campaign hub with every section open, against the same save of the
// same document with no page open. The document holds 500 campaign notes, 200 places and
// 100 items in every other list, so the open bodies have many rows to leave alone.
//
// The interface thread's cost of an edit is the ratio of the two; run it by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_hub_bodies

#include "bench_container.h"
#include "data/app_database.h"
#include "data/campaign_hub.h"
#include "features/campaigns/campaign_detail_screen.h"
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

Json item(const char* title, int i)
{
    return Json{{"name", std::string(title) + " " + std::to_string(i)},
                {"title", std::string(title) + " " + std::to_string(i)},
                {"notes", std::string(60, 'n')},
                {"body", std::string(60, 'b')}};
}

QString fullDocument()
{
    Json document = campaignHub::data(QStringLiteral("{}"));
    for (const char* key :
         {"lore", "society", "law", "timeline", "quests", "achievements", "reminders", "botany", "horoscopes",
          "astrology", "activity", "gm_questions", "safety_messages", "scholarships", "music"}) {
        for (int i = 0; i < 100; ++i)
            document[key].push_back(item(key, i));
    }
    for (int i = 0; i < 200; ++i)
        document["places"].push_back(item("Place", i));
    for (int i = 0; i < 500; ++i) {
        document["campaign_notes"].push_back(
            {{"author", "Rin"}, {"body", std::string(80, 'c')}, {"at", "2025-01-01T12:00:00.000Z"}});
    }
    return campaignHub::encode(document);
}

class Scene
{
public:
    explicit Scene(bool pages)
    {
        db = &container.read(databaseProvider).get();
        target = db->createCampaign(QStringLiteral("Big table"), QString(), fullDocument());
        document = campaignHub::data(target.dataJson);
        if (pages) {
            stack = std::make_unique<QStackedWidget>();
            stack->resize(1280, 900);
            PageRoute route;
            route.params.uuid = target.uuid;
            hub = new CampaignDetailScreen(container, route);
            stack->addWidget(hub);
            stack->show();
            settle();
            hub->expandAll();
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
        QCoreApplication::processEvents(); // the hub's update runs one turn after the delivery
    }

    bench::BenchContainer fakes;
    StateContainer& container = fakes.container;
    AppDatabase* db = nullptr;
    Campaign target;
    Json document;
    std::unique_ptr<QStackedWidget> stack;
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

void BM_AddEntryWithEverySectionOpen(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state) {
        scene.hub->addNamedItem("society", QStringLiteral("Entry"));
        scene.settle();
    }
}

} // namespace

BENCHMARK(BM_SaveWithoutPages)->Unit(benchmark::kMicrosecond)->Iterations(kEdits);
BENCHMARK(BM_AddEntryWithEverySectionOpen)->Unit(benchmark::kMicrosecond)->Iterations(kEdits);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
