// One "Add entry" in a campaign hub with every section open, against the same save of the
// same document with no page open. The document holds 500 campaign notes, 200 places and
// 100 items in every other list, so the open bodies have many rows to leave alone.
//
// The interface thread's cost of an edit is the ratio of the two; run it by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_hub_bodies

#include "hub_bench_scene.h"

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

class Scene : public bench::HubScene
{
public:
    explicit Scene(bool pages)
    {
        target = db->createCampaign(QStringLiteral("Big table"), QString(), fullDocument());
        document = campaignHub::data(target.dataJson);
        if (pages) {
            openHub();
            settle();
            hub->expandAll();
        }
        settle();
    }
};

void BM_SaveWithoutPages(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state)
        scene.saveEntry();
}

void BM_AddEntryWithEverySectionOpen(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.addEntryInHub();
}

} // namespace

BENCHMARK(BM_SaveWithoutPages)->Unit(benchmark::kMicrosecond)->Iterations(bench::kEdits);
BENCHMARK(BM_AddEntryWithEverySectionOpen)->Unit(benchmark::kMicrosecond)->Iterations(bench::kEdits);

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
