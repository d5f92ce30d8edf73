#include "data/sync/pull_values.h"

#include "data/sync/pull_test_support.h"

#include <optional>
#include <string>
#include <vector>

using namespace rurevuru;

namespace {

using PullCampaignsTest = test::PullFixture;

struct HubCase
{
    const char* uuid;
    bool queued;
    std::optional<const char*> local;  // local data_json; none: no local row
    std::optional<const char*> server; // the snapshot's "data_json" as JSON; none: missing
    const char* stored;                // expected data_json; "" when no row is expected
};

// A hub sent as text whose lists are denser than the limits for its size allow: it reads as
// no document, as text that is not JSON does.
std::string denseTextHub()
{
    std::string hub = R"({\"a\":[[])";
    for (int i = 0; i < 200000; ++i)
        hub += ",[]";
    return "\"" + hub + "]}\"";
}
const std::string denseHub = denseTextHub();

// clang-format off
const std::vector<HubCase> hubCases = {
    // A queued campaign keeps its filled sections and takes the ones it has left empty.
    {"q-sections", true, R"({"world":"Mine","lore":[],"notes":"  "})",
     R"({"world":"Theirs","lore":["x"],"notes":"n","extra":{"k":1}})",
     R"({"world":"Mine","lore":["x"],"notes":"n","extra":{"k":1}})"},
    // An unset travel route (no stops, blank place) is filled, whatever else it holds.
    {"q-travel", true, R"({"travel":{"stops":[],"current_name":" ","map_id":"m"}})",
     R"({"travel":{"stops":[{"n":1}],"current_name":"Inn"}})",
     R"({"travel":{"stops":[{"n":1}],"current_name":"Inn"}})"},
    // A route without a "stops" list, false and 0 all count as set.
    {"q-falsy", true, R"({"travel":{"current_name":""},"flag":false,"n":0,"o":{"a":null}})",
     R"({"travel":{"stops":[1],"current_name":"X"},"flag":true,"n":5,"o":{"a":1}})",
     R"({"travel":{"current_name":""},"flag":false,"n":0,"o":{"a":null}})"},
    // An empty or missing server copy leaves the local document, without "encounters".
    {"q-empty-server", true, R"({ "b": 1, "encounters": [1], "a": [2] })", R"({})", R"({"b":1,"a":[2]})"},
    {"q-missing-server", true, R"({"b":1})", std::nullopt, R"({"b":1})"},
    {"q-text-server", true, R"({"b":1})", R"(" {\"c\":2,\"encounters\":[]} ")", R"({"b":1,"c":2})"},
    {"q-bad-local", true, R"(oops)", R"({"a":1})", R"({"a":1})"},
    // A queued deletion without a local row takes the server's document.
    {"q-no-local", true, std::nullopt, R"({"a":1,"encounters":[]})", R"({"a":1})"},
    // Other campaigns take the server's document, keeping the local one-shot markers.
    {"p-marker", false, R"({"one_shot":true,"campaign_type":"one_shot","world":"old"})", R"({"world":"new"})",
     R"({"world":"new","one_shot":true,"campaign_type":"one_shot"})"},
    {"p-marker-false", false, R"({"one_shot":true})", R"({"one_shot":false})", R"({"one_shot":false})"},
    {"p-marker-blank", false, R"({"type":"one-shot","oneShot":1})", R"({"type":" ","notes":"x"})",
     R"({"type":"one-shot","notes":"x","oneShot":1})"},
    {"p-blank", false, R"({"a":1})", R"("   ")", R"({})"},
    {"p-array", false, std::nullopt, R"([1,2])", R"({})"},
    {"p-text", false, std::nullopt, R"("{\"z\":1,\"encounters\":[{\"uuid\":\"e\"}],\"a\":2}")", R"({"z":1,"a":2})"},
    {"p-number", false, std::nullopt, "5", R"({})"},
    {"p-dense-text", false, R"({"a":1})", denseHub.c_str(), R"({})"},
    {"q-dense-text", true, R"({"b":1})", denseHub.c_str(), R"({"b":1})"},
    // Neither queued nor in the snapshot: gone.
    {"p-gone", false, R"({"a":1})", std::nullopt, ""},
};
// clang-format on

TEST_F(PullCampaignsTest, HubDocumentsAreMergedKeyByKey)
{
    Json snapshotCampaigns = Json::array();
    for (const HubCase& c : hubCases) {
        const QString uuid = QString::fromLatin1(c.uuid);
        if (c.local)
            Statement(db().ready(), "INSERT INTO campaigns (uuid, name, data_json, created_at, updated_at) "
                                    "VALUES (?, 'Local', ?, 'l-created', 'l-updated')")
                .bindAll(uuid, QString::fromUtf8(*c.local))
                .run();
        if (c.queued)
            db().enqueueOutbox(QStringLiteral("campaign"), uuid);
        if (QString::fromLatin1(c.uuid) == QLatin1String("p-gone"))
            continue;
        Json row = {{"uuid", c.uuid}, {"name", "Server"}};
        if (c.server)
            row["data_json"] = json::parse(std::string_view(*c.server));
        snapshotCampaigns.push_back(row);
    }
    // A queued campaign that the snapshot lacks keeps its own document, without "encounters".
    Statement(db().ready(), "INSERT INTO campaigns (uuid, name, notes, data_json, created_at, updated_at) "
                            "VALUES ('q-absent', 'Absent', 'n', '{\"encounters\":[],\"k\":true}', 'c', 'u')")
        .run();
    db().enqueueOutbox(QStringLiteral("campaigns"), QStringLiteral("q-absent"));

    db().applyRemotePull(Json{{"campaigns", snapshotCampaigns}});
    store.settle();

    for (const HubCase& c : hubCases) {
        Statement statement(db().ready(), "SELECT name, data_json, created_at FROM campaigns WHERE uuid = ?");
        statement.bindAll(QString::fromLatin1(c.uuid));
        if (*c.stored == '\0') {
            EXPECT_FALSE(statement.step()) << c.uuid;
            continue;
        }
        ASSERT_TRUE(statement.step()) << c.uuid;
        EXPECT_EQ(statement.column(1).toText(), QString::fromUtf8(c.stored)) << c.uuid;
        const bool localWins = c.queued && c.local;
        EXPECT_EQ(statement.column(0).toText(), localWins ? "Local" : "Server") << c.uuid;
        EXPECT_EQ(statement.column(2).toText() == QLatin1String("l-created"), localWins) << c.uuid;
    }
    EXPECT_EQ(one("SELECT name, notes, data_json FROM campaigns WHERE uuid = 'q-absent'"),
              QStringLiteral("Absent|n|{\"k\":true}"));
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM campaigns WHERE data_json LIKE '%encounters%'"), 0);
}

TEST(PullHubValues, WhatCountsAsEmpty)
{
    for (const char* empty : {"null", "\"  \"", "[]", "{}", R"({"stops":[],"map_id":"m"})",
                              R"({"stops":[],"current_name":null})", R"({"stops":[],"current_name":" \n"})"})
        EXPECT_TRUE(pull::hubValueEmpty(json::parse(std::string_view(empty)))) << empty;
    for (const char* set : {"false", "0", "\"x\"", "[null]", R"({"stops":[1]})", R"({"stops":{}})",
                            R"({"stops":[],"current_name":0})", R"({"current_name":""})"})
        EXPECT_FALSE(pull::hubValueEmpty(json::parse(std::string_view(set)))) << set;
}

// One campaign's server copy with one encounter in it.
constexpr std::string_view serverEncounters = R"({"campaigns": [
  {"uuid": "k1", "data_json": {"world": "w", "encounters": [
    {"uuid": " e1 ", "name": "Ambush", "round": 0, "turn_index": 2, "is_active": "true",
     "created_at": "2024-03-01T10:00:00Z", "updated_at": "2024-03-01T10:30:00.5-02:00",
     "combatants": [
       {"name": " Goblin ", "hp": 7, "max_hp": 7.9, "conditions": ["prone"], "source_uuid": " ", "is_hidden": 1},
       {"name": "  "},
       {"hp": 3},
       {"name": "Orc", "conditions": "", "ac": 13, "source_type": "monster", "source_uuid": "m1"},
       {"name": "Wolf", "conditions": {"a": 1}, "sort_order": 7},
       {"name": "Bat", "conditions": " [\"blinded\"] "}
     ],
     "log": [
       {"message": "Goblin attacks", "at": "2024-03-01T10:01:00Z"},
       {"message": "R3 Goblin attacks"},
       {"message": "R3Goblin"},
       {"message": "  padded  "},
       {"message": "   "},
       {"at": "2024-03-01T10:02:00Z"},
       {"message": "r2 lower"},
       {"message": "R12\tTabbed"}
     ]},
    {"name": "No identifier", "combatants": [{"name": "Lost"}]}
  ]}}
]})";

TEST_F(PullCampaignsTest, ServerEncountersAreUnpacked)
{
    apply(serverEncounters);
    // Combat times are local wall time here (New York, EST in March), like every other
    // time in the combat tables.
    EXPECT_EQ(rows("SELECT uuid, name, campaign_uuid, is_active, round, turn_index, created_at, updated_at "
                   "FROM encounters"),
              QStringList({"e1|Ambush|k1|1|1|2|2024-03-01T05:00:00.000|2024-03-01T07:30:00.500"}));
    EXPECT_EQ(
        rows("SELECT encounter_uuid, name, source_type, source_uuid, initiative, ac, hp, max_hp, conditions, "
             "is_hidden, sort_order FROM combatants ORDER BY sort_order"),
        QStringList({
            "e1|Goblin|custom|<null>|0|10|7|7|[\"prone\"]|1|0",
            "e1|Orc|monster|m1|0|13|0|0|{}|0|1",
            "e1|Bat|custom|<null>|0|10|0|0|[\"blinded\"]|0|3",
            "e1|Wolf|custom|<null>|0|10|0|0|{\"a\":1}|0|7",
        }));
    EXPECT_EQ(rows("SELECT encounter_uuid, at, message FROM combat_logs ORDER BY id"),
              QStringList({
                  "e1|2024-03-01T05:01:00.000|R1 Goblin attacks",
                  "e1|2025-01-01T07:00:00.000|R3 Goblin attacks",
                  "e1|2025-01-01T07:00:00.000|R1 R3Goblin",
                  "e1|2025-01-01T07:00:00.000|R1 padded",
                  "e1|2025-01-01T07:00:00.000|R1 r2 lower",
                  "e1|2025-01-01T07:00:00.000|R12\tTabbed",
              }));
    EXPECT_EQ(one("SELECT data_json FROM campaigns"), QStringLiteral("{\"world\":\"w\"}"));

    // The server keeps no combatant identifiers: a pull that brings the encounter unchanged
    // keeps the ones made here, and one that changed it makes new ones.
    const QStringList first = rows("SELECT uuid FROM combatants ORDER BY sort_order");
    apply(serverEncounters);
    EXPECT_EQ(rows("SELECT uuid FROM combatants ORDER BY sort_order"), first);
    Json changed = json::parse(serverEncounters);
    changed["campaigns"][0]["data_json"]["encounters"][0]["round"] = 2;
    db().applyRemotePull(changed);
    const QStringList second = rows("SELECT uuid FROM combatants ORDER BY sort_order");
    ASSERT_EQ(second.size(), 4);
    for (const QString& uuid : second)
        EXPECT_FALSE(first.contains(uuid)) << uuid.toStdString();
}

// Local encounters: of a queued campaign with encounters (q1), of a queued campaign
// without any (q2 has none), of a queued campaign absent from the snapshot (q3), of a
// campaign that is neither queued nor pulled (gone), of a pulled campaign that is not
// queued (k1), and without campaign.
constexpr std::string_view localEncounters = R"sql(
INSERT INTO encounters (uuid, name, campaign_uuid, is_active, round, turn_index, created_at, updated_at) VALUES
  ('lq1', 'Local fight', ' q1 ', 1, 4, 1, 'l1', 'l2'),
  ('lq3', 'Absent campaign fight', 'q3', 0, 2, 0, 'l1', 'l2'),
  ('lgone', 'Gone', 'gone', 0, 1, 0, 'l1', 'l2'),
  ('lk1', 'Replaced', 'k1', 0, 1, 0, 'l1', 'l2'),
  ('lfree', 'Free', '  ', 0, 3, 0, 'l1', 'l2');
INSERT INTO combatants (uuid, encounter_uuid, name, source_type, initiative, ac, hp, max_hp, conditions, sort_order) VALUES
  ('cq1', ' lq1 ', 'Local knight', 'character', 15, 18, 20, 30, '["x"]', 0),
  ('  ', 'lq1', 'No id', 'custom', 1, 10, 1, 1, '[]', 1),
  ('cfree', 'lfree', 'Free one', 'custom', 2, 10, 1, 1, '[]', 0),
  ('cgone', 'lgone', 'Gone one', 'custom', 2, 10, 1, 1, '[]', 0);
INSERT INTO combat_logs (encounter_uuid, at, message) VALUES
  ('lq1', '2024-01-01T10:00:00.000', 'R4 kept as is'),
  ('lq3', '2024-01-01T10:00:00.000', 'no prefix stays'),
  ('lgone', '2024-01-01T10:00:00.000', 'R1 gone');
)sql";

TEST_F(PullCampaignsTest, LocalEncountersOfQueuedCampaignsAreRestored)
{
    exec(localEncounters);
    for (const char* uuid : {"q1", "q2", "q3"})
        db().enqueueOutbox(QStringLiteral("campaign"), QString::fromLatin1(uuid));
    apply(R"({"campaigns": [
      {"uuid": "q1", "data_json": {"encounters": [{"uuid": "sq1", "combatants": [{"name": "Server orc"}]}]}},
      {"uuid": "q2", "data_json": "{\"encounters\": [{\"uuid\": \"sq2\", \"log\": [{\"message\": \"hi\"}]}]}"},
      {"uuid": "k1", "data_json": {"encounters": [{"uuid": "sk1"}]}}
    ]})");
    EXPECT_EQ(rows("SELECT uuid, name, campaign_uuid, round, created_at FROM encounters ORDER BY uuid"),
              QStringList({
                  "lfree|Free|  |3|l1",
                  "lq1|Local fight| q1 |4|l1",
                  "lq3|Absent campaign fight|q3|2|l1",
                  "sk1|Encounter|k1|1|2025-01-01T07:00:00.000",
                  "sq2|Encounter|q2|1|2025-01-01T07:00:00.000",
              }));
    const QStringList combatants = rows("SELECT uuid, encounter_uuid, name, initiative, ac, hp, max_hp, "
                                        "conditions FROM combatants ORDER BY name");
    ASSERT_EQ(combatants.size(), 3);
    EXPECT_EQ(combatants[0], QStringLiteral("cfree|lfree|Free one|2|10|1|1|[]"));
    EXPECT_EQ(combatants[1], QStringLiteral("cq1|lq1|Local knight|15|18|20|30|[\"x\"]"));
    // A local combatant without identifier gets a new one.
    EXPECT_TRUE(combatants[2].endsWith(QStringLiteral("|lq1|No id|1|10|1|1|[]")));
    EXPECT_FALSE(combatants[2].startsWith(QStringLiteral("  |")));
    EXPECT_EQ(
        rows("SELECT encounter_uuid, at, message FROM combat_logs ORDER BY encounter_uuid"),
        QStringList({"lq1|2024-01-01T10:00:00.000|R4 kept as is",
                     "lq3|2024-01-01T10:00:00.000|no prefix stays", "sq2|2025-01-01T07:00:00.000|R1 hi"}));
}

TEST_F(PullCampaignsTest, QueuedCampaignListedTwiceRestoresItsLogOnce)
{
    exec(localEncounters);
    db().enqueueOutbox(QStringLiteral("campaign"), QStringLiteral("q1"));
    apply(R"({"campaigns": [{"uuid": "q1"}, {"uuid": "q1"}]})");
    EXPECT_EQ(rows("SELECT message FROM combat_logs"), QStringList({"R4 kept as is"}));
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM combatants WHERE encounter_uuid = 'lq1'"), 2);
}

} // namespace
