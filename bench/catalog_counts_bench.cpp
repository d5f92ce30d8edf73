// The catalog's counts per source and resource, side by side with the catalog list query.
//
// The catalog holds the seed entries plus 5,000 entries with 1 KB data documents. The list
// query's re-run is timed after a sheet save (whose change event re-runs it); the counts are
// timed as a change of the catalog makes them: a read of every entry's facts and a count, or
// a count over the list's entries parsing every document.

#include "data/catalog/catalog_facts.h"
#include "data/sheet/sheet_data.h"
#include "data/store/app_database.h"

#include "support/store_fixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>

using namespace rurevuru;

namespace {

constexpr int extraEntries = 5000;

QString documentFor(int i)
{
    static const char* const categories[] = {"weapon", "armor", "gear", "potion", "tool", "money"};
    const QString filler(900, QLatin1Char('a' + i % 26));
    if (i % 3 == 0)
        return QStringLiteral(R"({"level":%1,"school":"evocation","text":"%2"})").arg(i % 10).arg(filler);
    if (i % 3 == 1)
        return QStringLiteral(R"({"category":"%1","cost":"%2 gp","text":"%3"})")
            .arg(categories[i % 6])
            .arg(i)
            .arg(filler);
    return QStringLiteral(R"({"resource_type":"monsters","cr":"%1","text":"%2"})").arg(i % 20).arg(filler);
}

class Scene
{
public:
    Scene()
    {
        sqlite3* db = store.db.ready();
        execSql(db, "BEGIN");
        const char* const kinds[] = {"spell", "item", "creature"};
        for (int i = 0; i < extraEntries; ++i)
            Statement(db, "INSERT INTO catalog_entries (uuid, kind, name, source, data_json, is_homebrew) "
                          "VALUES (?, ?, ?, ?, ?, ?)")
                .bindAll(store.uuids.newUuid(), QString::fromLatin1(kinds[i % 3]),
                         QStringLiteral("Entry %1").arg(i), QStringLiteral("SRD"), documentFor(i),
                         i % 4 == 0 ? 1 : 0)
                .run();
        execSql(db, "COMMIT");
        SheetData sheet;
        character = store.db.createCharacter(false, QStringLiteral("Aria"), sheet);
        query = store.db.watchCatalog(std::nullopt, QString());
        query->start();
        test::letEventsArrive(store.db);
    }

    test::OpenStore store;
    Character character;
    std::unique_ptr<LiveQuery<std::vector<CatalogEntry>>> query;
};

// Made once and left for the process's end: it must not outlive the application object.
Scene& scene()
{
    static Scene* instance = new Scene;
    return *instance;
}

void BM_CatalogListRerun(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        state.PauseTiming();
        SheetData sheet;
        s.store.db.saveCharacter(s.character, sheet);
        state.ResumeTiming();
        // The save's change event re-runs the catalog list query.
        test::letEventsArrive(s.store.db);
    }
    state.counters["entries"] = double(s.query->result().size());
}

void BM_TypeCountsFromTheFacts(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        auto facts = watchCatalogFacts(s.store.db);
        facts->start();
        benchmark::DoNotOptimize(catalogTypeCounts(facts->result()));
    }
}

void BM_TypeCountsParsingEveryDocument(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        std::vector<CatalogEntryFacts> facts;
        facts.reserve(s.query->result().size());
        for (const CatalogEntry& entry : s.query->result())
            facts.push_back(CatalogEntryFacts::of(entry));
        benchmark::DoNotOptimize(catalogTypeCounts(facts));
    }
}

} // namespace

BENCHMARK(BM_CatalogListRerun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeCountsFromTheFacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeCountsParsingEveryDocument)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
