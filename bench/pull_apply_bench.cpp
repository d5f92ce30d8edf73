// Applying a pulled account snapshot and a pulled catalog, against a plain SQLite insert
// of the same rows (one transaction, prepared statements, values taken straight from the
// decoded JSON without any of the apply's rules).
//
// Argument: the size of the snapshot in percent of the reference account (2,000
// characters with 4 KB sheets, 500 NPCs, 200 campaigns with hub documents and
// encounters, 2,000 sessions, 300 contacts; 5,000 catalog entries).

#include "data/app_database.h"
#include "data/json_util.h"

#include "support/store_fixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

using namespace rurevuru;

namespace {

struct Sizes
{
    int characters, npcs, campaigns, sessions, contacts, catalog;
    explicit Sizes(int percent)
        : characters(2000 * percent / 100), npcs(500 * percent / 100), campaigns(200 * percent / 100),
          sessions(2000 * percent / 100), contacts(300 * percent / 100), catalog(5000 * percent / 100)
    {}
};

std::string id(const char* kind, int i)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s-0000-4000-8000-%012d", kind, i);
    return buffer;
}

std::string time(int i)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "2025-%02d-%02dT%02d:%02d:00.000Z", 1 + i % 12, 1 + i % 28, i % 24,
                  i % 60);
    return buffer;
}

// About 4 KB once encoded.
Json sheet(int i)
{
    Json abilities = Json::object();
    for (const char* key : {"str", "dex", "con", "int", "wis", "cha"})
        abilities[key] = 8 + (i + key[0]) % 10;
    return Json{{"overview", {{"name", "Hero " + std::to_string(i)}, {"race", "Elf"}, {"level", 1 + i % 20}}},
                {"abilities", abilities},
                {"notes", {{"backstory", std::string(3500, char('a' + i % 26))}}}};
}

Json encounter(int campaign, int n)
{
    Json combatants = Json::array();
    for (int c = 0; c < 5; ++c)
        combatants.push_back({{"name", "Foe " + std::to_string(c)},
                              {"initiative", 10 + c},
                              {"ac", 12},
                              {"hp", 20},
                              {"max_hp", 20},
                              {"conditions", Json::array({"prone"})}});
    Json log = Json::array();
    for (int l = 0; l < 10; ++l)
        log.push_back({{"at", time(l)}, {"message", "R1 Foe " + std::to_string(l % 5) + " attacks"}});
    return {{"uuid", id("eeeeeeee", campaign * 10 + n)},
            {"name", "Fight"},
            {"round", 1},
            {"turn_index", 0},
            {"created_at", time(n)},
            {"updated_at", time(n + 1)},
            {"combatants", combatants},
            {"log", log}};
}

Json snapshot(const Sizes& sizes)
{
    Json characters = Json::array();
    for (int i = 0; i < sizes.characters; ++i)
        characters.push_back({{"uuid", id("cccccccc", i)},
                              {"name", "Hero " + std::to_string(i)},
                              {"is_favorite", i % 10 == 0},
                              {"sheet_json", sheet(i)},
                              {"created_at", time(i)},
                              {"updated_at", time(i + 1)}});
    Json npcs = Json::array();
    for (int i = 0; i < sizes.npcs; ++i)
        npcs.push_back({{"uuid", id("nnnnnnnn", i)},
                        {"name", "Npc " + std::to_string(i)},
                        {"is_lite", true},
                        {"data_json", {{"role", "guard"}, {"notes", std::string(200, 'n')}}},
                        {"created_at", time(i)},
                        {"updated_at", time(i)}});
    Json campaigns = Json::array();
    for (int i = 0; i < sizes.campaigns; ++i)
        campaigns.push_back(
            {{"uuid", id("kkkkkkkk", i)},
             {"name", "Campaign " + std::to_string(i)},
             {"notes", "notes"},
             {"data_json",
              {{"world", std::string(1000, 'w')},
               {"lore", Json::array({"a", "b"})},
               {"travel", {{"stops", Json::array({{{"name", "Inn"}}})}, {"current_name", "Inn"}}},
               {"encounters", Json::array({encounter(i, 0), encounter(i, 1)})}}},
             {"created_at", time(i)},
             {"updated_at", time(i)}});
    Json sessions = Json::array();
    for (int i = 0; i < sizes.sessions; ++i)
        sessions.push_back({{"uuid", id("ssssssss", i)},
                            {"title", "Session " + std::to_string(i)},
                            {"starts_at", time(i)},
                            {"campaign_uuid", id("kkkkkkkk", i % 200)},
                            {"notes", std::string(100, 's')},
                            {"links_json", {{"links", Json::array()}}},
                            {"link_count", 0},
                            {"stars_wishes_count", 1}});
    Json contacts = Json::array();
    for (int i = 0; i < sizes.contacts; ++i)
        contacts.push_back({{"uuid", id("aaaaaaaa", i)},
                            {"username", "player" + std::to_string(i)},
                            {"campaigns", Json::array({id("kkkkkkkk", i % 200)})}});
    return {{"characters", characters},
            {"campaigns", campaigns},
            {"npcs", npcs},
            {"calendar_sessions", sessions},
            {"contacts", contacts}};
}

Json catalog(const Sizes& sizes)
{
    Json entries = Json::array();
    for (int i = 0; i < sizes.catalog; ++i)
        entries.push_back({{"uuid", id("dddddddd", i)},
                           {"kind", i % 2 ? "spell" : "monster"},
                           {"name", "Entry " + std::to_string(i)},
                           {"source", "SRD"},
                           {"data_json", {{"level", i % 10}, {"text", std::string(300, 't')}}}});
    return {{"catalog_entries", entries}, {"catalog_revision", "r1"}};
}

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
          "DELETE FROM calendar_sessions", "DELETE FROM contacts", "DELETE FROM catalog_entries"})
        execSql(db, sql);
}

// --- Benchmarks ---

void BM_ApplyRemotePull(benchmark::State& state)
{
    const Json data = snapshot(Sizes(int(state.range(0))));
    test::OpenStore store;
    store.db.applyRemotePull(data); // the steady state: the store already holds the account
    for (auto _ : state)
        store.db.applyRemotePull(data);
    state.counters["rows"] =
        double(store.countOf("SELECT (SELECT COUNT(*) FROM characters) + (SELECT COUNT(*) FROM "
                             "npcs) + (SELECT COUNT(*) FROM combat_logs)"));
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

BENCHMARK(BM_ApplyRemotePull)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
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
