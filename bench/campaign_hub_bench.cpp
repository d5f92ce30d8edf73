// One "Add entry" in an open campaign hub, with every page update it causes (the hub and
// the campaign list beneath it both follow the store), against the same save of the same
// document with no page open. 100 campaigns whose hub documents are about 20 KB each.
// The interface thread's cost of an edit is the ratio of the two.
//
// "OpenHub" opens a pinned campaign's hub from the dashboard's branch as its shortcut does,
// through the program's own pages (the campaign list is made beneath it), in a window of the
// program's size, over 1,000 characters, 300 NPCs and 100 campaigns, the opened one with 100
// seats each holding a character: with 5 sessions (kind:0), none (kind:1), and 200 long shared
// notes and long personal notes (kind:2). Its time is the interface thread's CPU until the hub
// and the list beneath are made and a few turns find nothing to do; turn_ms is the longest
// single turn in it (median of the opens; the bound is 6.5 ms), page_ms the shortcut's own turn.
//
// "ListOpenFromSidebar" opens the campaign list as a click in the sidebar does, over the same
// account the real program is measured on (100 campaigns): turn_ms is the opening's longest
// turn (the bound is 6.5 ms), click_ms the click's own turn.
//
// Run it by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bench/bench_campaign_hub

#include "app/navigation_shell.h"
#include "app/page_factory.h"
#include "app/page_stack.h"
#include "bench_sheets.h"
#include "data/sheet/sheet_data.h"
#include "features/campaigns/list/campaigns_screen.h"
#include "hub_bench_scene.h"
#include "page_opening.h"
#include "router/redirect.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/shell_providers.h"
#include "support/ui/window_store.h"
#include "thread_clock.h"

#include <QStackedWidget>

#include <algorithm>
#include <vector>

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

// What a user who opens a pinned hub has in the store, held as the program holds its lists a
// moment after a start.
class OpenScene
{
public:
    explicit OpenScene(int kind) : db(&fakes.container.read(databaseProvider).get())
    {
        std::vector<Character> heroes;
        for (int i = 0; i < 1000; ++i) {
            SheetData sheet(bench::fourKilobyteSheet(i));
            heroes.push_back(
                db->createCharacter(false, QStringLiteral("Hero %1").arg(i, 4, 10, QLatin1Char('0')), sheet));
        }
        for (int i = 0; i < 300; ++i)
            db->createNpc(QStringLiteral("Npc %1").arg(i, 3, 10, QLatin1Char('0')),
                          QStringLiteral(R"({"race":"Human","role":"Innkeeper"})"));
        for (int i = 0; i < 100; ++i) {
            const Campaign campaign = db->createCampaign(QStringLiteral("Campaign %1").arg(i), QString());
            if (i == 0)
                target = campaign;
        }
        for (int i = 0; i < 100; ++i)
            db->addMember(target.uuid, QStringLiteral("Player %1").arg(i), heroes[size_t(i)].uuid);
        if (kind != 1) {
            for (int i = 0; i < 5; ++i)
                db->createSession(target.uuid, std::nullopt, QString(),
                                  Timestamp::fromUtcMicros((1'700'000'000'000 + i * 86'400'000LL) * 1000),
                                  QStringLiteral("Session %1").arg(i));
        }
        if (kind == 2) {
            const std::string text = "The ferryman owes the party a favour; the duke's seal was forged in the "
                                     "lower city. ";
            std::string paragraph;
            for (int i = 0; i < 6; ++i)
                paragraph += text;
            Json document = campaignHub::data(QStringLiteral("{}"));
            std::string personal;
            for (int i = 0; i < 200; ++i) {
                document["campaign_notes"].push_back({{"body", std::to_string(i) + ". " + paragraph},
                                                      {"author", "Player " + std::to_string(i % 7)},
                                                      {"at", "2026-03-01T19:30:00.000Z"}});
                if (i < 100)
                    personal += std::to_string(i) + ". " + paragraph + "\n";
            }
            document["personal_notes"] = personal;
            db->saveCampaign(target, campaignHub::encode(document));
        }
        db->togglePin(QStringLiteral("campaign"), target.uuid);
        for (const auto* provider : {&charactersProvider, &sheetNpcsProvider})
            fakes.container.watch(*provider, m_holder.get(), [] {});
        fakes.container.watch(npcsProvider, m_holder.get(), [] {});
        fakes.container.watch(campaignsProvider, m_holder.get(), [] {});
        fakes.container.watch(campaignMembersProvider, m_holder.get(), [] {});
        fakes.container.watch(sessionsProvider, m_holder.get(), [] {});
        fakes.container.watch(pinsProvider, m_holder.get(), [] {});
        window = std::make_unique<QStackedWidget>();
        window->resize(1200, 840);
        window->show();
        for (int round = 0; round < 1000 && db->deliveringEvent() < db->announcedEvents(); ++round)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    ~OpenScene()
    {
        close();
        window.reset();
        m_holder.reset();
        QCoreApplication::processEvents();
        fakes.container.teardown();
    }

    // A shell on the dashboard's branch, where the shortcut is pressed.
    void makeShell()
    {
        shell = new NavigationShell(fakes.container, createPage);
        window->addWidget(shell);
        window->setCurrentWidget(shell);
        const RouteResult home = resolve(QStringLiteral("/"), SessionStatus::signedIn);
        shell->showBranch(*home.branch, home.pages, home.location);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    void close()
    {
        delete shell;
        shell = nullptr;
        QCoreApplication::processEvents();
    }

    // The shortcut's turn, then every turn until the hub and the list beneath it are made and
    // a few in a row find nothing to do.
    void open()
    {
        const RouteResult route =
            resolve(QStringLiteral("/campaigns/") + target.uuid, SessionStatus::signedIn);
        longest = 0;
        double start = bench::threadSeconds();
        shell->showBranch(*route.branch, route.pages, route.location);
        pageTurn = bench::threadSeconds() - start;
        longest = pageTurn;
        PageStack* stack = shell->branch(*route.branch);
        const auto made = [stack] {
            auto* hub = qobject_cast<CampaignDetailScreen*>(stack->top());
            return hub != nullptr && hub->isVisible() && hub->complete() && !stack->makingBeneath();
        };
        for (int turns = 0; !made() && turns < 400; ++turns)
            timedPass(QEventLoop::WaitForMoreEvents);
        for (int quiet = 0, turns = 0; quiet < 4 && turns < 100; ++turns)
            quiet = timedPass(QEventLoop::AllEvents) < 0.0005 ? quiet + 1 : 0;
    }

    double timedPass(QEventLoop::ProcessEventsFlags flags)
    {
        const double start = bench::threadSeconds();
        QCoreApplication::processEvents(flags);
        const double spent = bench::threadSeconds() - start;
        longest = std::max(longest, spent);
        return spent;
    }

    bench::BenchContainer fakes;
    test::WindowStorePointer db;
    Campaign target;
    std::unique_ptr<QStackedWidget> window;
    NavigationShell* shell = nullptr;
    double longest = 0;
    double pageTurn = 0;

private:
    std::unique_ptr<QObject> m_holder = std::make_unique<QObject>();
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_OpenHub(benchmark::State& state)
{
    OpenScene scene(int(state.range(0)));
    // The first opening pays for fonts and caches the program has warm by then.
    scene.makeShell();
    scene.open();
    scene.close();
    std::vector<double> longest;
    std::vector<double> page;
    for (auto _ : state) {
        state.PauseTiming();
        scene.makeShell();
        state.ResumeTiming();
        const double cpu = bench::threadSeconds();
        scene.open();
        state.SetIterationTime(bench::threadSeconds() - cpu);
        longest.push_back(scene.longest);
        page.push_back(scene.pageTurn);
        state.PauseTiming();
        scene.close();
        state.ResumeTiming();
    }
    state.counters["turn_ms"] = 1000 * median(longest);
    state.counters["turn_max_ms"] = 1000 * *std::max_element(longest.begin(), longest.end());
    state.counters["page_ms"] = 1000 * median(page);
}

void BM_ListOpenFromSidebar(benchmark::State& state)
{
    bench::BenchContainer fakes;
    bench::fillReferenceAccount(fakes.container.read(databaseProvider).get());
    {
        bench::PageOpening opening(fakes.container, {PageComponent::CampaignsScreen});
        bench::timeOpenings(state, opening, QStringLiteral("/campaigns"));
    }
    QCoreApplication::processEvents();
    fakes.container.teardown();
}

} // namespace

BENCHMARK(BM_ListOpenFromSidebar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenHub)
    ->DenseRange(0, 2)
    ->ArgNames({"kind"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK(BM_SaveWithoutPages)->Unit(benchmark::kMicrosecond)->Iterations(bench::kEdits);
BENCHMARK(BM_AddEntryWithHubAndList)->Unit(benchmark::kMicrosecond)->Iterations(bench::kEdits);

int main(int argc, char** argv)
{
    return bench::runScreenBenchmarks(argc, argv);
}
