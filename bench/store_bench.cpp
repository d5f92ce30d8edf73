// One sheet save with a realistic amount of data and live queries open, including every
// live-query run the save's change events cause.
//
// Arguments: number of characters, whether the connection is tuned before measuring
// (write-ahead log, normal synchronisation, a 32 MB page cache, temporary tables in memory)
// or left as the store opens it, and the number of live queries open (none for the bare
// save, 20 for the lists the shell and one screen keep, 50 with many sheets, campaigns and
// searches open besides).
//
// BM_SaveBare is the save with no live query open, at 250, 1,000 and 2,000 characters: what
// the store itself costs. BM_SaveOverhead states the cost of 20 and 50 live queries as a
// ratio to it in CPU time ("ratio"), both stores saved in turn within each iteration.
//
// BM_ShellSave saves the same sheet with the live queries of a signed-in shell open (the
// sidebar's catalog counts over the seed catalog plus 5,000 homebrew entries; characters,
// campaigns, pins, notifications and the outbox count), or with none.

#include "data/catalog/catalog_facts.h"
#include "data/sheet/sheet_data.h"
#include "data/store/app_database.h"

#include "support/store_fixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace rurevuru;

namespace {

constexpr int npcCount = 300;
constexpr int campaignCount = 100;
constexpr int sessionCount = 1000;
constexpr int baseQueryCount = 20; // the queries openQueries keeps
constexpr int homebrewCount = 5000;

// About 4 KB once encoded.
SheetData bigSheet(const QString& name)
{
    SheetData sheet;
    sheet.overview()["name"] = name.toStdString();
    sheet.notes()["backstory"] = std::string(3000, 'x');
    return sheet;
}

// A homebrew entry's data document of about 1 KB, of the three kinds the catalog counts.
QString homebrewDocument(int i)
{
    const QString filler(900, QLatin1Char('a' + i % 26));
    if (i % 3 == 0)
        return QStringLiteral(R"({"level":%1,"school":"evocation","text":"%2"})").arg(i % 10).arg(filler);
    if (i % 3 == 1)
        return QStringLiteral(R"({"category":"gear","cost":"%1 gp","text":"%2"})").arg(i).arg(filler);
    return QStringLiteral(R"({"resource_type":"monsters","cr":"%1","text":"%2"})").arg(i % 20).arg(filler);
}

// Which live queries a scene keeps open.
enum class Watchers {
    counted, // the given number of the scene's queries; none when the number is 0
    shell,   // the signed-in shell's set, over a catalog with 5,000 homebrew entries
};

class Scene
{
public:
    Scene(int characters, bool tuned, int queries = baseQueryCount, Watchers watchers = Watchers::counted)
    {
        sqlite3* db = store.db.ready();
        if (tuned) {
            execSql(db, "PRAGMA journal_mode = WAL");
            execSql(db, "PRAGMA synchronous = NORMAL");
            execSql(db, "PRAGMA cache_size = -32768");
            execSql(db, "PRAGMA temp_store = MEMORY");
        }
        fill(characters);
        if (watchers == Watchers::shell) {
            addHomebrew();
            openShellQueries();
        } else if (queries > 0) {
            openQueries();
            openMoreQueries(queries - baseQueryCount);
        }
        test::letEventsArrive(store.db);
    }

    void saveOnce()
    {
        sheet.notes()["backstory"] = std::string(3000, char('a' + (++m_round % 26)));
        store.db.saveCharacter(target, sheet);
        test::letEventsArrive(store.db);
    }

    std::size_t rowsPerRun() const
    {
        std::size_t rows = 0;
        for (const auto& query : m_counted)
            rows += query();
        return rows;
    }

    test::OpenStore store;
    Character target;
    SheetData sheet = bigSheet(QStringLiteral("Target"));

private:
    void fill(int characters)
    {
        sqlite3* db = store.db.ready();
        const QString now = store.db.utcNowIso();
        Transaction transaction(db);
        const QString sheetText = bigSheet(QStringLiteral("Someone")).encode();
        for (int i = 0; i < characters; ++i) {
            const QString uuid = store.uuids.newUuid();
            if (i == characters / 2)
                m_targetUuid = uuid;
            if (i % 7 == 0)
                m_someCharacters.push_back(uuid);
            Statement(db, "INSERT INTO characters (uuid, name, is_npc, is_favorite, is_archived, sheet_json, "
                          "created_at, updated_at) VALUES (?, ?, 0, ?, 0, ?, ?, ?)")
                .bindAll(uuid, QStringLiteral("Hero %1").arg(i), std::int64_t(i % 10 == 0), sheetText, now,
                         now)
                .run();
        }
        for (int i = 0; i < npcCount; ++i) {
            Statement(db, "INSERT INTO npcs (uuid, name, is_lite, data_json, created_at, updated_at) "
                          "VALUES (?, ?, 1, ?, ?, ?)")
                .bindAll(store.uuids.newUuid(), QStringLiteral("Npc %1").arg(i),
                         QStringLiteral("{\"role\":\"guard\",\"notes\":\"%1\"}").arg(QString(200, 'n')), now,
                         now)
                .run();
        }
        std::vector<QString> campaigns;
        for (int i = 0; i < campaignCount; ++i) {
            campaigns.push_back(store.uuids.newUuid());
            Statement(db, "INSERT INTO campaigns (uuid, name, notes, data_json, created_at, updated_at) "
                          "VALUES (?, ?, '', ?, ?, ?)")
                .bindAll(campaigns.back(), QStringLiteral("Campaign %1").arg(i),
                         QStringLiteral("{\"notes\":\"%1\"}").arg(QString(1000, 'c')), now, now)
                .run();
            Statement(db, "INSERT INTO campaign_members (campaign_uuid, display_name) VALUES (?, 'Player')")
                .bindAll(campaigns.back())
                .run();
        }
        for (int i = 0; i < sessionCount; ++i) {
            Statement(db, "INSERT INTO calendar_sessions (uuid, title, starts_at, campaign_uuid, notes) "
                          "VALUES (?, ?, ?, ?, ?)")
                .bindAll(store.uuids.newUuid(), QStringLiteral("Session %1").arg(i),
                         QStringLiteral("2025-%1-01T19:00:00.000").arg(1 + i % 12, 2, 10, QLatin1Char('0')),
                         campaigns[std::size_t(i) % campaigns.size()], QString(100, 's'))
                .run();
        }
        for (int i = 0; i < 8; ++i)
            Statement(
                db, "INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES ('campaign', ?, ?)")
                .bindAll(campaigns[std::size_t(i)], std::int64_t(i))
                .run();
        transaction.commit();
        target = *store.db.characterByUuid(m_targetUuid);
        m_firstCampaign = campaigns.front();
        m_campaigns = campaigns;
    }

public:
    void addHomebrew()
    {
        sqlite3* db = store.db.ready();
        Transaction transaction(db);
        const char* const kinds[] = {"spell", "item", "creature"};
        for (int i = 0; i < homebrewCount; ++i)
            Statement(db, "INSERT INTO catalog_entries (uuid, kind, name, source, data_json, is_homebrew) "
                          "VALUES (?, ?, ?, 'Homebrew', ?, 1)")
                .bindAll(store.uuids.newUuid(), QString::fromLatin1(kinds[i % 3]),
                         QStringLiteral("Brew %1").arg(i), homebrewDocument(i))
                .run();
        transaction.commit();
    }

private:
    // What the shell watches once signed in; the sidebar counts the catalog's facts on every
    // result they get, as its computed values do.
    void openShellQueries()
    {
        AppDatabase& db = store.db;
        auto facts = watchCatalogFacts(db);
        QObject::connect(facts.get(), &LiveQueryBase::resultReady, facts.get(),
                         [raw = facts.get()] { benchmark::DoNotOptimize(catalogTypeCounts(raw->result())); });
        keep(std::move(facts));
        keep(db.watchCharacters(false));
        keep(db.watchCampaigns());
        keep(db.watchPins());
        keep(db.watchNotifications());
        keep(db.watchPendingOutboxCount());
    }

    template <typename Query> void keep(std::unique_ptr<Query> query)
    {
        query->start();
        Query* raw = query.get();
        m_counted.push_back([raw]() -> std::size_t {
            if constexpr (requires { raw->result().size(); })
                return raw->result().size();
            else
                return 1;
        });
        m_queries.push_back(std::move(query));
    }

public:
    // The live queries of the scene, each made afresh by its index.
    std::unique_ptr<LiveQueryBase> makeQuery(int index)
    {
        AppDatabase& db = store.db;
        switch (index) {
        case 0:
            return db.watchCharacters(false);
        case 1:
            return db.watchCharacters(true);
        case 2:
            return db.watchArchivedCharacters(false);
        case 3:
            return db.watchArchivedCharacters(true);
        case 4:
            return db.watchCharacter(target.uuid);
        case 5:
            return db.watchNpcs();
        case 6:
            return db.watchArchivedNpcs();
        case 7:
            return db.watchCampaigns();
        case 8:
            return db.watchCampaign(m_firstCampaign);
        case 9:
            return db.watchAllMembers();
        case 10:
            return db.watchSessions();
        case 11:
            return db.watchPins();
        case 12:
            return db.watchCatalogFavorites();
        case 13:
            return db.watchCatalog(std::nullopt, QString());
        case 14:
            return db.watchCatalog(QStringLiteral("spell"), QString());
        case 15:
            return db.watchCatalog(std::nullopt, QStringLiteral("fire"));
        case 16:
            return db.watchPendingOutboxCount();
        case 17:
            return db.watch({StoreTable::appSettings}, [&db] {
                return db.getSetting(QStringLiteral("theme_mode"), QStringLiteral("dark"));
            });
        case 18:
            return db.watch({StoreTable::appSettings},
                            [&db] { return db.getSetting(QStringLiteral("locale"), QStringLiteral("en")); });
        default:
            return db.watchCharacter(QStringLiteral("missing"));
        }
    }

private:
    void openQueries()
    {
        AppDatabase& db = store.db;
        keep(db.watchCharacters(false));
        keep(db.watchCharacters(true));
        keep(db.watchArchivedCharacters(false));
        keep(db.watchArchivedCharacters(true));
        keep(db.watchCharacter(target.uuid));
        keep(db.watchNpcs());
        keep(db.watchArchivedNpcs());
        keep(db.watchCampaigns());
        keep(db.watchCampaign(m_firstCampaign));
        keep(db.watchAllMembers());
        keep(db.watchSessions());
        keep(db.watchPins());
        keep(db.watchCatalogFavorites());
        keep(db.watchCatalog(std::nullopt, QString()));
        keep(db.watchCatalog(QStringLiteral("spell"), QString()));
        keep(db.watchCatalog(std::nullopt, QStringLiteral("fire")));
        keep(db.watchPendingOutboxCount());
        keep(db.watch({StoreTable::appSettings},
                      [&db] { return db.getSetting(QStringLiteral("theme_mode"), QStringLiteral("dark")); }));
        keep(db.watch({StoreTable::appSettings},
                      [&db] { return db.getSetting(QStringLiteral("locale"), QStringLiteral("en")); }));
        keep(db.watchCharacter(QStringLiteral("missing")));
    }

    // Sheets, campaigns and catalog searches open besides the base set, in turn.
    void openMoreQueries(int count)
    {
        AppDatabase& db = store.db;
        const QStringList searches{QStringLiteral("a"), QStringLiteral("ice"), QStringLiteral("bolt"),
                                   QStringLiteral("shield"), QStringLiteral("sword")};
        for (int i = 0; i < count; ++i) {
            switch (i % 3) {
            case 0:
                keep(db.watchCharacter(m_someCharacters[std::size_t(i) % m_someCharacters.size()]));
                break;
            case 1:
                keep(db.watchCampaign(m_campaigns[std::size_t(i) % m_campaigns.size()]));
                break;
            default:
                keep(db.watchCatalog(std::nullopt, searches[i % searches.size()] + QString::number(i)));
                break;
            }
        }
    }

    QString m_targetUuid;
    QString m_firstCampaign;
    std::vector<QString> m_someCharacters;
    std::vector<QString> m_campaigns;
    int m_round = 0;
    std::vector<std::unique_ptr<LiveQueryBase>> m_queries;
    std::vector<std::function<std::size_t()>> m_counted;
};

void BM_SaveCharacter(benchmark::State& state)
{
    const int queries = int(state.range(2));
    Scene scene(int(state.range(0)), state.range(1) != 0, queries);
    for (auto _ : state)
        scene.saveOnce();
    state.counters["live_queries"] = queries;
    state.counters["rows_per_run"] = double(scene.rowsPerRun());
}

// This thread's CPU time: on a loaded machine a save's wall time is mostly waiting.
std::chrono::nanoseconds threadCpuNow()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A save with live queries open against the same save with none, in two stores of the same
// size saved in turn, so that a loaded machine slows both alike. The time reported is the
// watched save's; "ratio" is its CPU time over the bare save's (the live queries' share),
// "wall_ratio" the same in wall time. Every live query runs on this thread, as in the program.
void BM_SaveOverhead(benchmark::State& state)
{
    const int characters = int(state.range(0));
    const int queries = int(state.range(1));
    Scene bare(characters, true, 0);
    Scene watched(characters, true, queries);
    using Clock = std::chrono::steady_clock;
    Clock::duration bareWall{};
    Clock::duration watchedWall{};
    std::chrono::nanoseconds bareCpu{};
    std::chrono::nanoseconds watchedCpu{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const std::chrono::nanoseconds startCpu = threadCpuNow();
        bare.saveOnce();
        const Clock::time_point middle = Clock::now();
        const std::chrono::nanoseconds middleCpu = threadCpuNow();
        watched.saveOnce();
        const Clock::time_point end = Clock::now();
        const std::chrono::nanoseconds endCpu = threadCpuNow();
        bareWall += middle - start;
        watchedWall += end - middle;
        bareCpu += middleCpu - startCpu;
        watchedCpu += endCpu - middleCpu;
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    const auto ratio = [](auto watchedTotal, auto bareTotal) {
        return bareTotal.count() > 0 ? double(watchedTotal.count()) / double(bareTotal.count()) : 0.0;
    };
    state.counters["bare_cpu_ms"] =
        std::chrono::duration<double, std::milli>(bareCpu).count() / double(state.iterations());
    state.counters["watched_cpu_ms"] =
        std::chrono::duration<double, std::milli>(watchedCpu).count() / double(state.iterations());
    state.counters["ratio"] = ratio(watchedCpu, bareCpu);
    state.counters["wall_ratio"] = ratio(watchedWall, bareWall);
}

void BM_ShellSave(benchmark::State& state)
{
    const bool shell = state.range(1) != 0;
    Scene scene(int(state.range(0)), true, 0, shell ? Watchers::shell : Watchers::counted);
    if (!shell) {
        // The same catalog, unwatched: only the watching differs between the two cases.
        scene.addHomebrew();
    }
    for (auto _ : state)
        scene.saveOnce();
    state.counters["rows_per_run"] = double(scene.rowsPerRun());
}

// One run of one live query of the scene, to see where a save's time goes.
void BM_QueryRun(benchmark::State& state)
{
    static Scene scene(1000, true);
    for (auto _ : state) {
        auto query = scene.makeQuery(int(state.range(0)));
        query->start();
    }
}

// What the store's row reading costs before any record is built.
void BM_RowsOnly(benchmark::State& state)
{
    static Scene scene(1000, true);
    const char* sql = state.range(0) ? "SELECT * FROM calendar_sessions ORDER BY starts_at ASC"
                                     : "SELECT * FROM characters WHERE is_npc = 0 AND is_archived = 0";
    for (auto _ : state) {
        Statement statement(scene.store.db.ready(), sql);
        std::size_t n = 0;
        while (statement.step())
            n += statement.row().size();
        benchmark::DoNotOptimize(n);
    }
}

// Reading one stored time: local (0) or UTC (1). Session lists read one local time per row.
void BM_ParseTime(benchmark::State& state)
{
    const QString text = state.range(0) ? QStringLiteral("2025-03-01T19:00:00.000Z")
                                        : QStringLiteral("2025-03-01T19:00:00.000");
    for (auto _ : state)
        benchmark::DoNotOptimize(Timestamp::parse(text));
}

} // namespace

BENCHMARK(BM_RowsOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseTime)->Arg(0)->Arg(1);
BENCHMARK(BM_QueryRun)->DenseRange(0, 19)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_SaveCharacter)
    ->ArgsProduct({{250, 500, 1000, 2000}, {0, 1}, {baseQueryCount}})
    ->Args({1000, 0, 50})
    ->Args({1000, 1, 0})
    ->Args({1000, 1, 50})
    ->ArgNames({"characters", "tuned", "queries"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The bare save at each size shows what the store itself costs as it grows; the ratios show
// that live queries add no more at 2,000 characters than at 250.
BENCHMARK(BM_SaveCharacter)
    ->ArgsProduct({{250, 1000, 2000}, {1}, {0}})
    ->ArgNames({"characters", "tuned", "queries"})
    ->Name("BM_SaveBare")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_SaveOverhead)
    ->ArgsProduct({{250, 1000, 2000, 4000}, {baseQueryCount, 50}})
    ->ArgNames({"characters", "queries"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK(BM_ShellSave)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->ArgNames({"characters", "shell"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
