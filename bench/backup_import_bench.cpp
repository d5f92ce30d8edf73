// Bringing back a backup of unsent changes: reading and checking the file (on a worker in
// the program) and writing it (on the interface thread, in one transaction), at 5,000,
// 10,000 and 20,000 changes. Twice the changes should cost about twice the time.
//
// The backup is signed as the program signs it. Its changes: four in ten characters (1 KB
// sheets), two NPCs, two sessions, one campaign with an encounter, two combatants and
// three log lines, and one share.

#include "data/store/app_database.h"
#include "data/backup/install_key.h"
#include "data/formats/json_import_steps.h"
#include "data/json/json_util.h"
#include "data/backup/unsent_changes.h"

#include "support/store_fixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace rurevuru;

namespace {

// The same id goes into the backup and into the signed-in user of each Store, so the backup
// belongs to the account the store names.
const std::string kAccount = "bench-account";
const std::string kTime = "2024-01-01T00:00:00.000Z";

// Builds the unsigned backup. Each i adds exactly one outbox entry, so the outbox length equals
// `changes`, the number BM_Apply expects back as restored. Encounters, combatants and log lines
// ride along with their campaign and get no entry of their own: 5,000 changes carry 500 campaigns,
// 500 encounters, 1,000 combatants and 1,500 log lines.
Json backupOf(int changes)
{
    Json outbox = Json::array();
    Json rows = Json::object();
    // Gives each table an array even if no change fills it: with fewer than 9 changes there is no
    // campaign, and four of the lists stay empty.
    for (const char* table :
         {"characters", "npcs", "calendar_sessions", "campaigns", "encounters", "combatants", "combat_logs"})
        rows[table] = Json::array();
    const std::string sheet = "{\"notes\":\"" + std::string(1000, 'x') + "\"}";
    for (int i = 0; i < changes; ++i) {
        const std::string uuid = "u" + std::to_string(i);
        // The last digit of i picks the kind, so the mix is the same at each size that is a
        // multiple of ten. For example i = 27 gives 7, a session.
        const int kind = i % 10;
        std::string type;
        if (kind < 4) {
            type = "character";
            rows["characters"].push_back(Json{{"uuid", uuid},
                                              {"name", "Hero " + uuid},
                                              {"sheet_json", sheet},
                                              {"created_at", kTime},
                                              {"updated_at", kTime}});
        } else if (kind < 6) {
            type = "npc";
            rows["npcs"].push_back(Json{{"uuid", uuid},
                                        {"name", "Npc " + uuid},
                                        {"data_json", "{}"},
                                        {"created_at", kTime},
                                        {"updated_at", kTime}});
        } else if (kind < 8) {
            type = "calendar_session";
            rows["calendar_sessions"].push_back(
                Json{{"uuid", uuid}, {"title", "Session " + uuid}, {"starts_at", kTime}, {"notes", "plan"}});
        } else if (kind < 9) {
            type = "campaign";
            rows["campaigns"].push_back(Json{
                {"uuid", uuid}, {"name", "Campaign " + uuid}, {"created_at", kTime}, {"updated_at", kTime}});
            // Child ids derive from the campaign's, so they stay unique across the backup: i = 8
            // gives encounter "u8-e" with combatants "u8-e0" and "u8-e1".
            const std::string encounter = uuid + "-e";
            rows["encounters"].push_back(Json{{"uuid", encounter},
                                              {"name", "Fight"},
                                              {"campaign_uuid", uuid},
                                              {"created_at", kTime},
                                              {"updated_at", kTime}});
            for (int c = 0; c < 2; ++c)
                rows["combatants"].push_back(Json{{"uuid", encounter + std::to_string(c)},
                                                  {"encounter_uuid", encounter},
                                                  {"name", "Goblin"},
                                                  {"source_type", "monster"},
                                                  {"sort_order", c}});
            for (int l = 0; l < 3; ++l)
                rows["combat_logs"].push_back(Json{
                    {"encounter_uuid", encounter}, {"at", kTime}, {"message", "Round " + std::to_string(l)}});
        } else {
            // A share has an outbox entry but no row in any table.
            type = "share";
        }
        outbox.push_back(
            Json{{"entity_type", type}, {"entity_uuid", uuid}, {"op", "upsert"}, {"queued_at", kTime}});
    }
    return Json{{"account_uuid", kAccount}, {"captured_at", kTime}, {"outbox", outbox}, {"rows", rows}};
}

// A new store with a signed-in user. The setting is written in the constructor, so it is in place
// before signedFile or contextOf receives the database.
struct Store
{
    test::OpenStore store;
    Store()
    {
        store.db.setSetting(QStringLiteral("auth_user_json"),
                            QString::fromStdString("{\"uuid\":\"" + kAccount + "\"}"));
    }
};

// The signature covers `unsent` alone, not the bundle around it, and its key comes from `db`. The
// text is therefore tied to that store, and callers take the import context from the same one.
QString signedFile(AppDatabase& db, const Json& unsent)
{
    Json bundle = Json::object();
    bundle[std::string(unsent_changes::signatureKey)] =
        unsent_changes::signatureOf(unsent, install_key::of(db)).toStdString();
    bundle[std::string(unsent_changes::bundleKey)] = unsent;
    return json::dumpPrettyQ(bundle);
}

// Reading and checking: what the worker does.
void BM_Prepare(benchmark::State& state)
{
    Store fixture;
    const QString text = signedFile(fixture.store.db, backupOf(int(state.range(0))));
    const ImportContext context = json_import::contextOf(fixture.store.db);
    for (auto _ : state) {
        // The text and context are made once before the loop, so the time holds only prepareText,
        // the check of its result and the result's destruction.
        PreparedImport prepared = json_import::prepareText(text, context);
        if (!prepared.putsBack())
            state.SkipWithError("not put back");
        benchmark::DoNotOptimize(prepared);
    }
    state.counters["changes"] = double(state.range(0));
}

// Writing: what the interface thread does, into a new store each time.
void BM_Apply(benchmark::State& state)
{
    const Json unsent = backupOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the store can be destroyed at a chosen point, while the clock is
        // stopped. The signing and preparing below are repeated for each store and stay untimed
        // too.
        auto fixture = std::make_unique<Store>();
        const PreparedImport prepared = json_import::prepareText(signedFile(fixture->store.db, unsent),
                                                                 json_import::contextOf(fixture->store.db));
        state.ResumeTiming();
        const ImportReport report = json_import::apply(fixture->store.db, prepared);
        state.PauseTiming();
        // A run counts only if each outbox entry was restored, 5,000 for the smallest size; a
        // partial import would otherwise pass for a fast one.
        if (report.failed() || report.restored != state.range(0))
            state.SkipWithError(report.message().toStdString().c_str());
        fixture.reset();
        // The clock must run again before the loop's next check, because the library stops it
        // itself when the loop ends.
        state.ResumeTiming();
    }
    state.counters["changes"] = double(state.range(0));
}

} // namespace

// Each size doubles the one before, so neighbouring results give the growth ratio directly. The
// fixed count keeps the library from choosing its own number of rounds, which in BM_Apply would
// each add an untimed store and preparation.
BENCHMARK(BM_Prepare)->Arg(5'000)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Apply)->Arg(5'000)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The application object comes first and outlives the benchmarks, as Qt code that needs one
    // expects.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
