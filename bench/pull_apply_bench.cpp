// Applying a pulled account snapshot and a pulled catalog, against a plain SQLite insert
// of the same rows (one transaction, prepared statements, values taken straight from the
// decoded JSON without any of the apply's rules). The account is applied three ways: into
// an empty store (a first pull, beside the plain insert), again onto the same account (the
// periodic pull that brings nothing new), with ten characters renamed each time, and with
// half the sheets changed each time (500 of 1,000 at 50). The first apply and the half
// changed one are also applied on a worker as the program does, timing the interface
// thread's turns meanwhile (`turn_ms`, the longest).
//
// Argument: the size of the snapshot in percent of the reference account (2,000
// characters with 4 KB sheets, 500 NPCs, 200 campaigns with hub documents and
// encounters, 2,000 sessions, 300 contacts; 5,000 catalog entries).

#include "data/json/json_util.h"
#include "data/store/app_database.h"
#include "data/sync/pull_fingerprint.h"
#include "data/sync/pull_values.h"

#include "reference_account.h"
#include "support/store_fixture.h"
#include "thread_clock.h"

#include <QCoreApplication>
#include <QFuture>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

using namespace rurevuru;
using namespace rurevuru::bench;

namespace {

// --- The plain insert ---

class Insert
{
public:
    Insert(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Insert() { sqlite3_finalize(m_stmt); }
    Insert& text(int i, const std::string& value)
    {
        sqlite3_bind_text(m_stmt, i, value.data(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& text(int i, const Json& value)
    {
        return value.is_string() ? text(i, value.get_ref<const std::string&>()) : text(i, value.dump());
    }
    Insert& number(int i, const Json& value)
    {
        sqlite3_bind_int64(m_stmt, i,
                           value.is_number() ? value.get<std::int64_t>()
                                             : std::int64_t(value.is_boolean() && value.get<bool>()));
        return *this;
    }
    void run()
    {
        sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

void plainAccountInsert(sqlite3* db, const Json& snapshot)
{
    execSql(db, "BEGIN");
    {
        Insert character(
            db, "INSERT INTO characters (uuid, name, is_favorite, sheet_json, created_at, updated_at) "
                "VALUES (?, ?, ?, ?, ?, ?)");
        for (const Json& row : snapshot["characters"])
            character.text(1, row["uuid"])
                .text(2, row["name"])
                .number(3, row["is_favorite"])
                .text(4, row["sheet_json"])
                .text(5, row["created_at"])
                .text(6, row["updated_at"])
                .run();
        Insert campaign(db, "INSERT INTO campaigns (uuid, name, notes, data_json, created_at, updated_at) "
                            "VALUES (?, ?, ?, ?, ?, ?)");
        Insert encounter(db,
                         "INSERT INTO encounters (uuid, name, campaign_uuid, round, turn_index, created_at, "
                         "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        Insert combatant(
            db, "INSERT INTO combatants (uuid, encounter_uuid, name, source_type, initiative, ac, hp, "
                "max_hp, conditions, sort_order) VALUES (?, ?, ?, 'custom', ?, ?, ?, ?, ?, ?)");
        Insert log(db, "INSERT INTO combat_logs (encounter_uuid, at, message) VALUES (?, ?, ?)");
        int combatantNumber = 0;
        for (const Json& row : snapshot["campaigns"]) {
            Json document = row["data_json"];
            document.erase("encounters");
            campaign.text(1, row["uuid"])
                .text(2, row["name"])
                .text(3, row["notes"])
                .text(4, document.dump())
                .text(5, row["created_at"])
                .text(6, row["updated_at"])
                .run();
            for (const Json& e : row["data_json"]["encounters"]) {
                encounter.text(1, e["uuid"])
                    .text(2, e["name"])
                    .text(3, row["uuid"])
                    .number(4, e["round"])
                    .number(5, e["turn_index"])
                    .text(6, e["created_at"])
                    .text(7, e["updated_at"])
                    .run();
                int order = 0;
                for (const Json& c : e["combatants"]) {
                    Json sort = order++;
                    combatant.text(1, id("bbbbbbbb", ++combatantNumber))
                        .text(2, e["uuid"])
                        .text(3, c["name"])
                        .number(4, c["initiative"])
                        .number(5, c["ac"])
                        .number(6, c["hp"])
                        .number(7, c["max_hp"])
                        .text(8, c["conditions"])
                        .number(9, sort)
                        .run();
                }
                for (const Json& l : e["log"])
                    log.text(1, e["uuid"]).text(2, l["at"]).text(3, l["message"]).run();
            }
        }
        Insert npc(db, "INSERT INTO npcs (uuid, name, is_lite, data_json, created_at, updated_at) "
                       "VALUES (?, ?, ?, ?, ?, ?)");
        for (const Json& row : snapshot["npcs"])
            npc.text(1, row["uuid"])
                .text(2, row["name"])
                .number(3, row["is_lite"])
                .text(4, row["data_json"])
                .text(5, row["created_at"])
                .text(6, row["updated_at"])
                .run();
        Insert session(
            db, "INSERT INTO calendar_sessions (uuid, title, starts_at, campaign_uuid, notes, links_json, "
                "link_count, stars_wishes_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const Json& row : snapshot["calendar_sessions"])
            session.text(1, row["uuid"])
                .text(2, row["title"])
                .text(3, row["starts_at"])
                .text(4, row["campaign_uuid"])
                .text(5, row["notes"])
                .text(6, row["links_json"])
                .number(7, row["link_count"])
                .number(8, row["stars_wishes_count"])
                .run();
        Insert contact(db, "INSERT INTO contacts (uuid, username, data_json) VALUES (?, ?, ?)");
        for (const Json& row : snapshot["contacts"]) {
            const Json connections = {
                {"campaigns", row["campaigns"]}, {"shared_out", Json::array()}, {"shared_in", Json::array()}};
            contact.text(1, row["uuid"]).text(2, row["username"]).text(3, connections.dump()).run();
        }
    }
    execSql(db, "COMMIT");
}

void plainCatalogInsert(sqlite3* db, const Json& reply)
{
    execSql(db, "BEGIN");
    {
        Insert entry(db, "INSERT INTO catalog_entries (uuid, kind, name, source, data_json, is_homebrew) "
                         "VALUES (?, ?, ?, ?, ?, 0)");
        for (const Json& row : reply["catalog_entries"])
            entry.text(1, row["uuid"])
                .text(2, row["kind"])
                .text(3, row["name"])
                .text(4, row["source"])
                .text(5, row["data_json"])
                .run();
    }
    execSql(db, "COMMIT");
}

void emptyAccount(sqlite3* db)
{
    for (const char* sql :
         {"DELETE FROM characters", "DELETE FROM campaigns", "DELETE FROM encounters",
          "DELETE FROM combatants", "DELETE FROM combat_logs", "DELETE FROM npcs",
          "DELETE FROM calendar_sessions", "DELETE FROM contacts", "DELETE FROM catalog_entries",
          "DELETE FROM campaign_members", "DELETE FROM entity_pins", "DELETE FROM shared_items",
          "DELETE FROM notifications"})
        execSql(db, sql);
}

// Changes half the sheets (the other half each round): each with a new sheet and a new
// "updated_at", so that each is written again.
void changeHalf(Json& data, int round)
{
    Json& characters = data["characters"];
    const std::size_t half = characters.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        Json& character = characters[std::size_t(round % 2) * half + i];
        character["sheet_json"]["overview"]["level"] = 1 + round % 20;
        character["updated_at"] = "2026-01-01T00:00:" + std::string(round % 60 < 10 ? "0" : "") +
                                  std::to_string(round % 60) + "." + std::to_string(100 + round % 900) + "Z";
    }
}

// The interface thread's turns while an account pull is applied on a worker, as the program
// applies one: the turn that starts it, then every turn of the event loop until its end is
// announced here. Processor time of this thread only.
struct AsideTurns
{
    double longestMs = 0;
    double totalMs = 0;
};

AsideTurns applyAside(AppDatabase& db, std::shared_ptr<const Json> pulled,
                      std::shared_ptr<const pull::PulledFingerprints> prepared)
{
    AsideTurns turns;
    const auto turn = [&turns](double started) {
        const double ms = (threadSeconds() - started) * 1000;
        turns.longestMs = std::max(turns.longestMs, ms);
        turns.totalMs += ms;
    };
    double started = threadSeconds();
    const OutboxTaken::Window window = db.openPullWindow();
    QFuture<StoreTables> applied = db.applyRemotePullAside(std::move(pulled), window, std::move(prepared));
    turn(started);
    while (!applied.isFinished()) {
        started = threadSeconds();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        turn(started);
    }
    db.closePullWindow(window);
    return turns;
}

// --- Benchmarks ---

// Argument 2: the snapshot as the worker that read the reply hands it on (sheets encoded,
// lists fingerprinted there); 1: as parsed, without fingerprints.
void BM_ApplyRemotePull(benchmark::State& state)
{
    Json data = snapshot(Sizes(int(state.range(0))));
    std::optional<pull::PulledFingerprints> prepared;
    if (state.range(1) == 2)
        prepared = pull::prepareSnapshot(data);
    const pull::PulledFingerprints* fingerprints = prepared ? &*prepared : nullptr;
    test::OpenStore store;
    store.db.applyRemotePull(data, {}, fingerprints); // the steady state: the store holds the account
    for (auto _ : state)
        store.db.applyRemotePull(data, {}, fingerprints);
    state.counters["rows"] =
        double(store.countOf("SELECT (SELECT COUNT(*) FROM characters) + (SELECT COUNT(*) FROM "
                             "npcs) + (SELECT COUNT(*) FROM combat_logs)"));
}

// Argument 2: with the fingerprints the worker that read the reply hands on, as the program
// applies a pull; 1: without.
void BM_FirstApplyRemotePull(benchmark::State& state)
{
    Json data = snapshot(Sizes(int(state.range(0))));
    std::optional<pull::PulledFingerprints> prepared;
    if (state.range(1) == 2)
        prepared = pull::prepareSnapshot(data);
    test::OpenStore store;
    sqlite3* db = store.db.ready();
    for (auto _ : state) {
        state.PauseTiming();
        emptyAccount(db);
        state.ResumeTiming();
        store.db.applyRemotePull(data, {}, prepared ? &*prepared : nullptr);
    }
}

// The first pull after a start on the cached account, when the server has nothing new: the
// store is closed and opened again before each apply.
void BM_FirstPullAfterStart(benchmark::State& state)
{
    Json data = snapshot(Sizes(int(state.range(0))));
    const pull::PulledFingerprints prepared = pull::prepareSnapshot(data);
    test::TempAppSupportFolder folder;
    test::FakeClock clock;
    test::FakeUuidSource uuids;
    auto store = std::make_unique<AppDatabase>(folder, clock, uuids);
    store->applyRemotePull(data, {}, &prepared);
    for (auto _ : state) {
        state.PauseTiming();
        store->close();
        store = std::make_unique<AppDatabase>(folder, clock, uuids);
        store->ready();
        test::letEventsArrive(*store);
        state.ResumeTiming();
        store->applyRemotePull(data, {}, &prepared);
    }
}

// Another device renamed ten characters since the last pull (a different ten each time).
// Argument 2: with the fingerprints, as the program applies a pull; 1: without.
void BM_ApplyRemotePullTenChanged(benchmark::State& state)
{
    Json data = snapshot(Sizes(int(state.range(0))));
    const bool prepare = state.range(1) == 2;
    test::OpenStore store;
    {
        Json first = data;
        const pull::PulledFingerprints prepared = pull::prepareSnapshot(first);
        store.db.applyRemotePull(first, {}, prepare ? &prepared : nullptr);
    }
    Json& characters = data["characters"];
    std::size_t next = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < 10; ++i, ++next)
            characters[next % characters.size()]["name"] = "Renamed " + std::to_string(round);
        Json pulled = data;
        std::optional<pull::PulledFingerprints> prepared;
        if (prepare)
            prepared = pull::prepareSnapshot(pulled);
        state.ResumeTiming();
        store.db.applyRemotePull(pulled, {}, prepared ? &*prepared : nullptr);
    }
}

// Another device changed half the sheets since the last pull (the other half each time):
// each arrives with a new sheet and a new "updated_at", so that each is written again.
// Argument 2: the snapshot as the worker that read the reply hands it on (sheets encoded,
// lists fingerprinted there); 1: as objects, which the apply then encodes here; 3: as 2,
// with SQLite's automatic checkpoint made between the applies instead of inside one (what
// the apply costs without copying the log into the database file).
void BM_ApplyRemotePullHalfChanged(benchmark::State& state)
{
    Json data = snapshot(Sizes(int(state.range(0))));
    test::OpenStore store;
    const bool prepare = state.range(1) >= 2;
    const bool checkpointApart = state.range(1) == 3;
    if (checkpointApart)
        execSql(store.db.ready(), "PRAGMA wal_autocheckpoint = 0");
    {
        Json first = data;
        const pull::PulledFingerprints prepared = pull::prepareSnapshot(first);
        store.db.applyRemotePull(first, {}, prepare ? &prepared : nullptr);
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeHalf(data, ++round);
        Json pulled = data;
        std::optional<pull::PulledFingerprints> prepared;
        if (prepare)
            prepared = pull::prepareSnapshot(pulled);
        if (checkpointApart)
            sqlite3_wal_checkpoint_v2(store.db.ready(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        state.ResumeTiming();
        store.db.applyRemotePull(pulled, {}, prepared ? &*prepared : nullptr);
    }
    state.counters["changed"] = double(data["characters"].size() / 2);
}

// As BM_ApplyRemotePullHalfChanged/N/2, applied on a worker: `turn_ms` is the longest turn
// of the interface thread over all rounds, `turns_ms` what its turns took in all, per round.
void BM_ApplyAsideHalfChangedTurns(benchmark::State& state)
{
    Json data = snapshot(Sizes(int(state.range(0))));
    test::OpenStore store;
    {
        Json first = data;
        const pull::PulledFingerprints prepared = pull::prepareSnapshot(first);
        store.db.applyRemotePull(first, {}, &prepared);
        store.settle();
    }
    int round = 0;
    double longest = 0;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changeHalf(data, ++round);
        auto pulled = std::make_shared<Json>(data);
        auto prepared = std::make_shared<const pull::PulledFingerprints>(pull::prepareSnapshot(*pulled));
        state.ResumeTiming();
        const AsideTurns turns = applyAside(store.db, std::move(pulled), std::move(prepared));
        longest = std::max(longest, turns.longestMs);
        total += turns.totalMs;
    }
    state.counters["turn_ms"] = longest;
    state.counters["turns_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

// As BM_FirstApplyRemotePull/N/2 (a sign-in's first pull), applied on a worker.
void BM_FirstApplyAsideTurns(benchmark::State& state)
{
    auto data = std::make_shared<Json>(snapshot(Sizes(int(state.range(0)))));
    const auto prepared = std::make_shared<const pull::PulledFingerprints>(pull::prepareSnapshot(*data));
    test::OpenStore store;
    sqlite3* db = store.db.ready();
    double longest = 0;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        emptyAccount(db);
        store.settle();
        state.ResumeTiming();
        // Shared, not copied: the program hands the reply on as read.
        const AsideTurns turns = applyAside(store.db, data, prepared);
        longest = std::max(longest, turns.longestMs);
        total += turns.totalMs;
    }
    state.counters["turn_ms"] = longest;
    state.counters["turns_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void BM_PlainAccountInsert(benchmark::State& state)
{
    const Json data = snapshot(Sizes(int(state.range(0))));
    test::OpenStore store;
    sqlite3* db = store.db.ready();
    for (auto _ : state) {
        state.PauseTiming();
        emptyAccount(db);
        state.ResumeTiming();
        plainAccountInsert(db, data);
    }
}

void BM_ApplyCatalogPull(benchmark::State& state)
{
    const Json data = catalog(Sizes(int(state.range(0))));
    test::OpenStore store;
    store.db.applyCatalogPull(data);
    for (auto _ : state)
        store.db.applyCatalogPull(data);
}

void BM_PlainCatalogInsert(benchmark::State& state)
{
    const Json data = catalog(Sizes(int(state.range(0))));
    test::OpenStore store;
    sqlite3* db = store.db.ready();
    for (auto _ : state) {
        state.PauseTiming();
        emptyAccount(db);
        state.ResumeTiming();
        plainCatalogInsert(db, data);
    }
}

} // namespace

BENCHMARK(BM_ApplyRemotePull)
    ->ArgsProduct({{50, 100, 200}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstApplyRemotePull)
    ->ArgsProduct({{50, 100, 200}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstPullAfterStart)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyRemotePullTenChanged)
    ->ArgsProduct({{50, 100, 200}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ApplyRemotePullHalfChanged)
    ->Args({50, 1})
    ->Args({50, 2})
    ->Args({50, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ApplyAsideHalfChangedTurns)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstApplyAsideTurns)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainAccountInsert)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ApplyCatalogPull)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCatalogInsert)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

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
