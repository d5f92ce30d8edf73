// The command palette's search and the pins rail's timer tick.
//
// Palette: 5,000 catalog entries with documents of about 1 KB and a query that matches few
// names, so the deep pass reads documents. "Cold" is the first such query after the catalog
// list changed (every document parsed into the text cache), "Warm" a later query over the
// same list. The budget is one frame (16 ms) for the deep pass. The palette reads the documents into
// its text cache in slices of 200 from the event loop as soon as it opens (and again after
// the catalog changes), so a query typed after that runs at the "Warm" cost; "Cold" is what
// a deep query costs before that warm-up has finished.
//
// Rail: 30 character pins with sheets of about 4 KB and the timer running. "Tick" is one
// publication of the timer (what its 200 ms tick causes), "Rebuild" one delivery of the pins
// list (every row's view made again). The tick must cost under a tenth of a rebuild.

#include "data/session/session_token_store.h"
#include "data/sheet/sheet_data.h"
#include "features/search/catalog_text_cache.h"
#include "features/search/palette_search.h"
#include "features/shell/pins_rail.h"
#include "state/object_value.h"
#include "state/platform.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"

#include "support/fake_dev_log.h"
#include "support/fake_seams.h"
#include "support/fake_system_locale.h"
#include "support/fake_timer_source.h"
#include "support/ui/window_store.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace rurevuru;

namespace {

std::vector<CatalogEntry> bigCatalog()
{
    std::vector<CatalogEntry> entries;
    entries.reserve(5000);
    const std::string filler(900, 'l');
    for (int i = 0; i < 5000; ++i) {
        Json data = Json::object();
        data["desc"] = "Entry " + std::to_string(i) + " " + filler;
        data["level"] = i % 10;
        data["school"] = "Evocation";
        data["components"] = Json::array({"V", "S", "M"});
        CatalogEntry entry;
        entry.uuid = QStringLiteral("e%1").arg(i);
        entry.kind = i % 2 ? QStringLiteral("spell") : QStringLiteral("item");
        entry.name = QStringLiteral("Entry %1").arg(i);
        entry.source = QStringLiteral("SRD");
        entry.dataJson = QString::fromStdString(json::dumpCompact(data));
        entry.isHomebrew = i % 7 == 0;
        entries.push_back(std::move(entry));
    }
    return entries;
}

const std::vector<CatalogEntry>& catalog()
{
    static const std::vector<CatalogEntry> entries = bigCatalog();
    return entries;
}

PaletteLists listsOf(const std::vector<CatalogEntry>& entries)
{
    return PaletteLists{{}, {}, {}, entries, {}};
}

// Matches no name and no document: the deep pass reads every document.
const QString kDeepQuery = QStringLiteral("lllm");

void BM_PaletteDeepCold(benchmark::State& state)
{
    for (auto _ : state) {
        CatalogTextCache cache;
        benchmark::DoNotOptimize(hits(kDeepQuery, listsOf(catalog()),
                                      [&cache](const CatalogEntry& e) { return cache.dataText(e); }));
    }
}
BENCHMARK(BM_PaletteDeepCold)->Unit(benchmark::kMillisecond);

void BM_PaletteDeepWarm(benchmark::State& state)
{
    CatalogTextCache cache;
    const DataTextOf cached = [&cache](const CatalogEntry& e) { return cache.dataText(e); };
    hits(QStringLiteral("warm up"), listsOf(catalog()), cached);
    for (auto _ : state)
        benchmark::DoNotOptimize(hits(kDeepQuery, listsOf(catalog()), cached));
}
BENCHMARK(BM_PaletteDeepWarm)->Unit(benchmark::kMillisecond);

// The rail over a store of its own, with the timer running.
class RailScene
{
public:
    RailScene()
    {
        container.override(platformProvider, [this](StateContainer&) {
            return std::make_unique<Platform>(folder, clock, uuids, random, locale);
        });
        // The session's seams on fakes: a benchmark never reaches the system's credential
        // storage, the network or real timers.
        container.override(sessionSeamsProvider, [this](StateContainer&) {
            return std::make_unique<SessionSeams>(
                tokens, log, timers,
                SiteRoots{QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9")});
        });
        const test::WindowStore db(container.read(databaseProvider).get());
        for (int i = 0; i < 30; ++i) {
            SheetData sheet;
            sheet.notes()["backstory"] = std::string(3000, 'x');
            db.pin(QStringLiteral("character"),
                   db.createCharacter(false, QStringLiteral("Hero %1").arg(i), sheet).uuid);
        }
        rail = std::make_unique<PinsRail>(container);
        container.read(pinsTimerProvider).setPresetMinutes(10);
        test::letEventsArrive(db);
    }
    ~RailScene()
    {
        rail.reset();
        container.teardown();
    }

    test::TempAppSupportFolder folder;
    test::FakeClock clock;
    test::FakeUuidSource uuids;
    test::FakeRandomSource random;
    test::FakeSystemLocale locale;
    MemoryTokenStore tokens;
    test::FakeDevLog log;
    test::FakeTimerSource timers;
    StateContainer container;
    std::unique_ptr<PinsRail> rail;
};

void BM_RailTimerTick(benchmark::State& state)
{
    RailScene scene;
    PinsTimerController& timer = scene.container.read(pinsTimerProvider);
    for (auto _ : state) {
        scene.clock.advanceMillis(200);
        emit timer.changed();
    }
}
BENCHMARK(BM_RailTimerTick)->Unit(benchmark::kMicrosecond);

void BM_RailRebuild(benchmark::State& state)
{
    RailScene scene;
    auto& pins = scene.container.read(pinsProvider);
    for (auto _ : state)
        emit pins.changed();
}
BENCHMARK(BM_RailRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
