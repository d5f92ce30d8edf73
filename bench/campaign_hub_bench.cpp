// One "Add entry" in an open campaign hub, with every page update it causes (the hub and
// the campaign list beneath it both follow the store), against the same save of the same
// document with no page open. 100 campaigns whose hub documents are about 20 KB each.
//
// The interface thread's cost of an edit is the ratio of the two; run it by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_campaign_hub

#include "features/campaigns/list/campaigns_screen.h"
#include "hub_bench_scene.h"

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

class Scene : public bench::HubScene
{
public:
    explicit Scene(bool pages)
    {
        for (int i = 0; i < kCampaigns; ++i) {
            const Campaign campaign =
                db->createCampaign(QStringLiteral("Campaign %1").arg(i), QString(), bigDocument(i));
            if (i == kCampaigns / 2)
                target = campaign;
        }
        document = campaignHub::data(target.dataJson);
        if (pages) {
            list = new CampaignsScreen(container, PageRoute{});
            openHub(list);
            hub->toggle(QStringLiteral("society"));
            hub->toggle(QStringLiteral("botany"));
        }
        settle();
    }

    CampaignsScreen* list = nullptr;
};

void BM_SaveWithoutPages(benchmark::State& state)
{
    Scene scene(false);
    for (auto _ : state)
        scene.saveEntry();
}

void BM_AddEntryWithHubAndList(benchmark::State& state)
{
    Scene scene(true);
    for (auto _ : state)
        scene.addEntryInHub();
}

} // namespace

BENCHMARK(BM_SaveWithoutPages)->Unit(benchmark::kMicrosecond)->Iterations(bench::kEdits);
BENCHMARK(BM_AddEntryWithHubAndList)->Unit(benchmark::kMicrosecond)->Iterations(bench::kEdits);

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
