/*
 * Pins down what PushSync makes of outbox rows: the JSON payload, the map images put into it and
 * the keys that name its rows. Most tests seed a store through PushFixture, hand outbox rows to
 * buildPayload or encodePayload and compare compact dumps, so the order of members counts as well
 * as their values. The map tests write real files, folders and links and check which of them are
 * inlined. The last tests read refused keys from a reply with SyncController::failedEntityUuids
 * and compare the row keys of PushSync::rowKey, which take the same forms.
 */
#include "data/sync/push_sync.h"
#include "data/sync/sync_controller.h"
#include "data/sync/sync_test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace rurevuru::test {
namespace {

// The golden texts are written readably; member order is kept by the ordered parse.
std::string golden(std::string_view pretty)
{
    // Parsing and dumping again removes the layout, so an expected text may be indented freely
    // while its member order still has to be right.
    return json::dumpCompact(json::parse(pretty));
}

struct PushFixture : SyncStore
{
    // Gives a new PushSync on each call, so a test cannot lean on anything an earlier build kept
    // in the object.
    PushSync push() { return PushSync(*db, folder); }
    Json build(const std::vector<RowMap>& rows, const std::optional<Json>& appearance = std::nullopt)
    {
        return push().buildPayload(rows, appearance);
    }

    // Besides ordinary rows this plants some that the push has to rework or leave out, and inserts
    // several in an order other than the one expected in the payload.
    void seedEverything()
    {
        // The six fractional digits of updated_at have to reach the payload uncut.
        runSql(
            *db,
            "INSERT INTO characters (uuid, name, is_npc, is_favorite, is_archived, sheet_json, created_at, "
            "updated_at) VALUES ('c-1', 'Aria', 0, 1, 0, '{\"name\":\"Aria\",\"hp\":7}', "
            "'2025-01-01T00:00:00.000Z', '2025-01-02T03:04:05.123456Z')");
        // The stored encounters member [1] must give way to the rows of the encounters table,
        // while the map entry "odd", which is no object, must pass through unchanged.
        addCampaign(
            "k-1", "Vale",
            R"({"notes":"x","encounters":[1],"maps":[{"uuid":"m1","src":"https://cdn.example/x.png"},"odd"]})");
        // The notes column and the notes inside data_json hold different texts, so mixing up the
        // two would show in the payload.
        runSql(*db, "UPDATE campaigns SET notes = 'Notes' WHERE uuid = 'k-1'");
        const char* encounter =
            "INSERT INTO encounters (uuid, name, campaign_uuid, is_active, round, turn_index, "
            "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
        // The older encounter is inserted first, yet the payload expects e-1 before e-2: the
        // newest created_at leads.
        runSql(*db, encounter, "e-2", "Old", "k-1", 0, 1, 0, "2025-01-02T10:00:00.000",
               "2025-01-02T10:00:00.000");
        runSql(*db, encounter, "e-1", "Ambush", "k-1", 1, 3, 1, "2025-01-03T10:00:00.000",
               "2025-01-03T10:05:00.000");
        // Belongs to another campaign, k-9, and so must not turn up among the encounters of k-1.
        runSql(*db, encounter, "e-3", "Elsewhere", "k-9", 0, 1, 0, "2025-01-05T10:00:00.000",
               "2025-01-05T10:00:00.000");
        const char* combatant =
            "INSERT INTO combatants (uuid, encounter_uuid, name, source_type, source_uuid, "
            "initiative, ac, hp, max_hp, conditions, death_saves_success, death_saves_fail, "
            "is_hidden, sort_order) VALUES (?, 'e-1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // The three combatants fix the sort order: higher initiative first, then lower sort_order.
        // B leads with 15; A and C tie at 12, and C with sort_order 0 comes before A with 1.
        runSql(*db, combatant, "x-a", "A", "character", "c-1", 12, 16, 20, 20, "[]", 0, 0, 0, 1);
        runSql(*db, combatant, "x-b", "B", "npc", "n-1", 15, 14, 9, 11, "[\"prone\"]", 0, 0, 1, 2);
        // The empty optional is stored as NULL and goes out as a null source_uuid. The conditions
        // text "bad" is not JSON and goes out as an empty object, not as an empty list.
        runSql(*db, combatant, "x-c", "C", "monster", std::optional<QString>(), 12, 10, 0, 0, "bad", 1, 2, 0,
               0);
        const char* log = "INSERT INTO combat_logs (encounter_uuid, at, message) VALUES ('e-1', ?, ?)";
        // Written in reverse of their times, because the log has to be sent by its at column:
        // Start at 10:00:30, then Round 1 at 10:01:00.
        runSql(*db, log, "2025-01-03T10:01:00.000", "Round 1");
        runSql(*db, log, "2025-01-03T10:00:30.000", "Start");
        runSql(*db,
               "INSERT INTO npcs (uuid, name, is_lite, is_archived, character_uuid, data_json, created_at, "
               "updated_at) VALUES ('n-1', 'Bram', 0, 1, NULL, 'not json', '2025-01-04T10:00:00.000Z', "
               "'2025-01-04T10:00:00.000Z')");
        // The start time has no zone and must be sent without one. The values of link_count and
        // stars_wishes_count are stored here but do not belong in the payload.
        runSql(*db,
               "INSERT INTO calendar_sessions (uuid, title, starts_at, ends_at, campaign_uuid, gm_notes, "
               "location, "
               "links_json, link_count, stars_wishes_prompted, stars_wishes_count) VALUES ('s-1', 'One', "
               "'2025-02-01T19:00:00.000', NULL, 'k-1', 'g', 'Inn', '[{\"url\":\"u\"}]', 1, 1, 3)");
        // The type Combat is sent as encounter. This pin also leads in the payload although its
        // sort_order is the higher one, so the list is not rearranged by that column.
        runSql(*db,
               "INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES ('Combat', 'e-1', 1)");
        runSql(*db,
               "INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES ('character', 'c-1', 0)");
        db->setSetting("pins_timer_json", R"({"hidden":false,"running":false})");
    }
};

TEST(PushPayload, EveryKindOfRowInTheFixedMemberOrder)
{
    PushFixture s;
    s.seedEverything();
    // The rows begin with a notification and a contact while the payload begins with characters,
    // so its order does not follow the outbox. The character "gone" has no stored row and
    // "mystery" is no known type; neither leaves an entry. Deletions need no stored row, as d-1
    // and k-gone show, and DELETE in capitals works like delete.
    const std::vector<RowMap> rows = {
        outboxRow(1, "notification", "7", "delete"),
        outboxRow(2, "contact", "add:alice", "add"),
        outboxRow(3, "character", "c-1"),
        outboxRow(4, "campaign", "k-1"),
        outboxRow(5, "share", "share:c-1:bob:edit", "share_sheet"),
        outboxRow(6, "npc", "n-1"),
        outboxRow(7, "calendar_session", "s-1"),
        outboxRow(8, "pins", "all"),
        outboxRow(9, "pins_timer", "account"),
        outboxRow(10, "appearance", "account"),
        outboxRow(11, "character", "gone"),
        outboxRow(12, "character", "d-1", "delete"),
        outboxRow(13, "campaign", "k-gone", "DELETE"),
        outboxRow(14, "mystery", "x"),
    };
    // The body is byte for byte the compact dump of the payload.
    int entries = -1;
    // The count starts at -1, a value no real count can have, so a call that left it unset would
    // fail the checks below.
    const std::string body = s.push().encodePayload(rows, Json{{"theme", "light"}}, &entries);
    // Its entries are counted as the server counts them: every element of every list, the
    // pins among them (the limit on a push's entries is checked by this count).
    std::size_t inLists = 0;
    const Json parsed = json::parse(body);
    // Iterating over a JSON object visits its member values. The timer and the appearance are
    // objects rather than lists and add nothing.
    for (const Json& list : parsed)
        inLists += list.is_array() ? list.size() : 0;
    EXPECT_EQ(entries, int(inLists));
    // Two characters, two campaigns, two pins and one each of npcs, sessions, contacts, shares and
    // notifications make 11, from 14 outbox rows.
    EXPECT_EQ(entries, 11);
    EXPECT_EQ(body, golden(R"({
      "characters": [
        {"uuid": "c-1", "name": "Aria", "is_npc": false, "is_favorite": true, "is_archived": false,
         "sheet_json": {"name": "Aria", "hp": 7}, "updated_at": "2025-01-02T03:04:05.123456Z", "op": "upsert"},
        {"uuid": "d-1", "op": "delete"}],
      "campaigns": [
        {"uuid": "k-1", "name": "Vale", "notes": "Notes",
         "data_json": {"notes": "x",
           "encounters": [
             {"uuid": "e-1", "name": "Ambush", "is_active": true, "round": 3, "turn_index": 1,
              "created_at": "2025-01-03T10:00:00.000", "updated_at": "2025-01-03T10:05:00.000",
              "combatants": [
                {"name": "B", "source_type": "npc", "source_uuid": "n-1", "initiative": 15, "ac": 14, "hp": 9,
                 "max_hp": 11, "conditions": ["prone"], "death_saves_success": 0, "death_saves_fail": 0,
                 "is_hidden": true},
                {"name": "C", "source_type": "monster", "source_uuid": null, "initiative": 12, "ac": 10, "hp": 0,
                 "max_hp": 0, "conditions": {}, "death_saves_success": 1, "death_saves_fail": 2,
                 "is_hidden": false},
                {"name": "A", "source_type": "character", "source_uuid": "c-1", "initiative": 12, "ac": 16,
                 "hp": 20, "max_hp": 20, "conditions": [], "death_saves_success": 0, "death_saves_fail": 0,
                 "is_hidden": false}],
              "log": [{"at": "2025-01-03T10:00:30.000", "message": "Start"},
                      {"at": "2025-01-03T10:01:00.000", "message": "Round 1"}]},
             {"uuid": "e-2", "name": "Old", "is_active": false, "round": 1, "turn_index": 0,
              "created_at": "2025-01-02T10:00:00.000", "updated_at": "2025-01-02T10:00:00.000",
              "combatants": [], "log": []}],
           "maps": [{"uuid": "m1", "src": "https://cdn.example/x.png"}, "odd"]},
         "updated_at": "2025-01-03T00:00:00.000Z", "op": "upsert"},
        {"uuid": "k-gone", "op": "delete"}],
      "npcs": [
        {"uuid": "n-1", "name": "Bram", "is_lite": false, "is_archived": true, "character_uuid": null,
         "data_json": {}, "updated_at": "2025-01-04T10:00:00.000Z", "op": "upsert"}],
      "calendar_sessions": [
        {"uuid": "s-1", "title": "One", "starts_at": "2025-02-01T19:00:00.000", "ends_at": null,
         "campaign_uuid": "k-1", "notes": "", "gm_notes": "g", "summary": "", "recap": "", "location": "Inn",
         "links_json": [{"url": "u"}], "stars_wishes_prompted": true, "op": "upsert"}],
      "contacts": [{"op": "add", "identity": "alice", "uuid": "alice"}],
      "shares": [{"op": "share_sheet", "uuid": "share:c-1:bob:edit", "character_uuid": "c-1",
                  "identity": "bob", "permission": "edit"}],
      "notifications": [{"op": "delete", "id": 7, "uuid": "7"}],
      "entity_pins": [{"entity_type": "encounter", "entity_id": "e-1", "sort_order": 1},
                      {"entity_type": "character", "entity_id": "c-1", "sort_order": 0}],
      "pins_timer": {"hidden": false, "running": false},
      "appearance": {"theme": "light"}
    })"));
    // The stored hub is not touched by what the push adds to its copy.
    EXPECT_EQ(
        queryText(s.db->ready(), "SELECT data_json FROM campaigns WHERE uuid = 'k-1'"),
        R"({"notes":"x","encounters":[1],"maps":[{"uuid":"m1","src":"https://cdn.example/x.png"},"odd"]})");
}

// Stored documents are parsed and written anew, so their blanks, number forms and escapes do not
// reach the payload. The comparison is on the bytes of the whole body.
TEST(PushPayload, StoredDocumentsGoAsTheirCompactDumpWhateverTheirStoredForm)
{
    PushFixture s;
    const auto character = [&](const char* uuid, const char* sheet) {
        runSql(
            *s.db,
            "INSERT INTO characters (uuid, name, is_npc, is_favorite, is_archived, sheet_json, created_at, "
            "updated_at) VALUES (?, 'N', 0, 0, 0, ?, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')",
            uuid, sheet);
    };
    struct Case
    {
        const char* stored;
        const char* sent;
    };
    // In the third case 1.50 becomes 1.5, 1E2 becomes 100.0, the escaped é becomes its two UTF-8
    // bytes and the escaped slash a plain one. The blank after \xa9 matters, since a hex escape
    // runs on through any hex digits that follow. Null, broken and empty texts become {}, but the
    // list [1] is sent as it is.
    const Case cases[] = {
        {R"({"hp":7,"notes":{"a":"b"}})", R"({"hp":7,"notes":{"a":"b"}})"},
        {"{ \"hp\" : 7,\n  \"tags\" : [ 1, 2 ] }", R"({"hp":7,"tags":[1,2]})"},
        {R"({"ac":1.50,"e":1E2,"name":"caf\u00e9 \/"})",
         "{\"ac\":1.5,\"e\":100.0,\"name\":\"caf\xc3\xa9 /\"}"},
        {"null", "{}"},
        {"not json", "{}"},
        {"", "{}"},
        {"[1]", "[1]"},
    };
    std::vector<RowMap> rows;
    std::string expected = R"({"characters":[)";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string uuid = "c-" + std::to_string(i);
        character(uuid.c_str(), cases[i].stored);
        rows.push_back(outboxRow(std::int64_t(i + 1), "character", QString::fromStdString(uuid)));
        // The expected entry is put together by hand, not through a JSON dump, so that the check
        // does not depend on the writer it is testing. A comma goes before each entry but the
        // first.
        expected += std::string(i ? "," : "") + R"({"uuid":")" + uuid +
                    R"(","name":"N","is_npc":false,"is_favorite":false,"is_archived":false,"sheet_json":)" +
                    cases[i].sent + R"(,"updated_at":"2025-01-01T00:00:00.000Z","op":"upsert"})";
    }
    expected += "]}";
    EXPECT_EQ(s.push().encodePayload(rows, std::nullopt), expected);
}

TEST(PushPayload, EachCampaignOfAPushGetsItsOwnEncountersInTheirOrder)
{
    PushFixture s;
    s.addCampaign("k-1", "One", "{}");
    // A stored encounters member of the wrong type, here a text, must be replaced just as a list
    // would be.
    s.addCampaign("k-2", "Two", R"({"encounters":"stale"})");
    const char* encounter =
        "INSERT INTO encounters (uuid, name, campaign_uuid, is_active, round, turn_index, "
        "created_at, updated_at) VALUES (?, ?, ?, 0, 1, 0, ?, ?)";
    // The encounter of k-1 lies between the two of k-2, both in insertion and in time, so grouping
    // that relied on neighbouring rows would go wrong.
    runSql(*s.db, encounter, "e-a", "A", "k-2", "2025-01-01", "2025-01-01");
    runSql(*s.db, encounter, "e-b", "B", "k-1", "2025-01-02", "2025-01-02");
    runSql(*s.db, encounter, "e-c", "C", "k-2", "2025-01-03", "2025-01-03");
    const char* log = "INSERT INTO combat_logs (encounter_uuid, at, message) VALUES (?, ?, ?)";
    // The log lines are mixed in the same way: those of e-c surround the one of e-a, and their at
    // values run backwards.
    runSql(*s.db, log, "e-c", "2", "c later");
    runSql(*s.db, log, "e-a", "1", "a");
    runSql(*s.db, log, "e-c", "1", "c first");
    // A campaign named twice carries its encounters both times.
    const Json payload = s.build(
        {outboxRow(1, "campaign", "k-2"), outboxRow(2, "campaign", "k-1"), outboxRow(3, "campaign", "k-2")});
    // Reduces a campaign to one line that shows which encounters it got, in what order, and which
    // messages each holds. An encounter is its uuid and a colon, then its messages with a
    // semicolon after each, then a blank.
    const auto summary = [](const Json& campaign) {
        std::string text;
        for (const Json& e : campaign["data_json"]["encounters"]) {
            text += e["uuid"].get<std::string>() + ":";
            for (const Json& line : e["log"])
                text += line["message"].get<std::string>() + ";";
            text += " ";
        }
        return text;
    };
    ASSERT_EQ(payload["campaigns"].size(), 3u);
    // Encounter e-c was created on the 3rd and e-a on the 1st, so e-c leads; within e-c, at "1"
    // goes before at "2".
    EXPECT_EQ(summary(payload["campaigns"][0]), "e-c:c first;c later; e-a:a; ");
    // Encounter e-b has no log rows, so nothing follows its colon; it must not pick up the lines
    // of a neighbour.
    EXPECT_EQ(summary(payload["campaigns"][1]), "e-b: ");
    // The second mention has to match the first, so the encounters may not be moved out of a
    // shared result when they are first used.
    EXPECT_EQ(summary(payload["campaigns"][2]), "e-c:c first;c later; e-a:a; ");
}

TEST(PushPayload, RowsOfEntitiesGoneSinceGiveAnEmptyPayload)
{
    PushFixture s;
    // Lists without entries are left out altogether, hence {} and not a set of empty arrays. The
    // share row has a key without a known prefix and an unknown operation, the next row has a
    // blank type, and the last two ask for an appearance that was not given and a timer that was
    // not stored.
    const Json payload =
        s.build({outboxRow(1, "character", "gone"), outboxRow(2, "campaign", "gone"),
                 outboxRow(3, "npc", "gone"), outboxRow(4, "calendar_session", "gone"),
                 outboxRow(5, "share", "odd-key", "whatever"), outboxRow(6, " ", "x"),
                 outboxRow(7, "appearance", "account"), outboxRow(8, "pins_timer", "account")});
    EXPECT_EQ(json::dumpCompact(payload), "{}");
}

TEST(PushPayload, PinsRowSendsAnEmptyListAndTimerNeedsAnObject)
{
    PushFixture s;
    // Empty text, broken JSON, a list and null all fail to give an object, so the timer member
    // stays out. The pins list is sent even when empty, unlike the lists of changed rows, because
    // a pins row stands for the whole list.
    for (const char* stored : {"", "not json", "[1,2]", "null"}) {
        s.db->setSetting("pins_timer_json", stored);
        EXPECT_EQ(
            json::dumpCompact(s.build({outboxRow(1, "pins", "all"), outboxRow(2, "pins_timer", "account")})),
            R"({"entity_pins":[]})")
            << stored;
    }
    // Appearance is sent only when a row asks for it and an object was given.
    EXPECT_EQ(json::dumpCompact(s.build({outboxRow(1, "pins", "all")}, Json{{"theme", "dark"}})),
              R"({"entity_pins":[]})");
}

TEST(PushPayload, ContactOperations)
{
    PushFixture s;
    runSql(*s.db, "INSERT INTO contacts (uuid, username, is_favorite) VALUES ('u-1', 'kim', 0)");
    // The add: prefix is taken off the identity, and upsert on such a key counts as add. Both
    // remove and delete are sent as remove. A favorite row carries no flag of its own: u-1 takes
    // false from its stored 0, while u-gone has no stored row and is sent as true.
    const Json payload = s.build({
        outboxRow(1, "contact", "add:bo", "upsert"),
        outboxRow(2, "contact", "u-9", "remove"),
        outboxRow(3, "contact", "u-8", "delete"),
        outboxRow(4, "contact", "u-1", "favorite"),
        outboxRow(5, "contact", "u-gone", "favorite"),
        outboxRow(6, "contact", "plain", "ADD"),
    });
    EXPECT_EQ(json::dumpCompact(payload["contacts"]), golden(R"([
      {"op": "add", "identity": "bo", "uuid": "bo"},
      {"op": "remove", "uuid": "u-9"},
      {"op": "remove", "uuid": "u-8"},
      {"op": "favorite", "uuid": "u-1", "is_favorite": false},
      {"op": "favorite", "uuid": "u-gone", "is_favorite": true},
      {"op": "add", "identity": "plain", "uuid": "plain"}])"));
}

TEST(PushPayload, ShareOperationsSplitTheirKeys)
{
    struct Case
    {
        const char* key;
        const char* op;
        const char* expected; // "" when the row is skipped
    };
    // In share:c-1:a:b:c:view the first part is the character, the last the permission and all
    // between them the identity, a:b:c. Without a permission part it is view. A sheet key is cut
    // once after the character, so u:2 stays whole; with nothing to cut, as in sheet:c-1, both
    // fields are empty. For upsert the prefix decides the operation, and a key without one is
    // skipped.
    const std::vector<Case> cases = {
        {"share:c-1:bob:edit", "share_sheet",
         R"({"op":"share_sheet","uuid":"share:c-1:bob:edit","character_uuid":"c-1","identity":"bob","permission":"edit"})"},
        {"share:c-1:bob", "share_sheet",
         R"({"op":"share_sheet","uuid":"share:c-1:bob","character_uuid":"c-1","identity":"bob","permission":"view"})"},
        {"share:c-1:a:b:c:view", "upsert",
         R"({"op":"share_sheet","uuid":"share:c-1:a:b:c:view","character_uuid":"c-1","identity":"a:b:c","permission":"view"})"},
        {"share:c-1", "share_sheet",
         R"({"op":"share_sheet","uuid":"share:c-1","character_uuid":"c-1","identity":"","permission":"view"})"},
        {"sheet:c-1:u-2", "unshare_sheet",
         R"({"op":"unshare_sheet","uuid":"sheet:c-1:u-2","character_uuid":"c-1","shared_with_uuid":"u-2"})"},
        {"sheet:c-1:u:2", "upsert",
         R"({"op":"unshare_sheet","uuid":"sheet:c-1:u:2","character_uuid":"c-1","shared_with_uuid":"u:2"})"},
        {"sheet:c-1", "unshare_sheet",
         R"({"op":"unshare_sheet","uuid":"sheet:c-1","character_uuid":"","shared_with_uuid":""})"},
        {"k-1", "leave_campaign", R"({"op":"leave_campaign","uuid":"k-1","campaign_uuid":"k-1"})"},
        {"k-1", "upsert", ""},
    };
    PushFixture s;
    for (const Case& c : cases) {
        const Json payload = s.build({outboxRow(1, "share", c.key, c.op)});
        // A skipped row leaves no shares member at all. Looking for it first is required, since
        // reading a missing key of a const JSON object is not allowed.
        const std::string got = payload.contains("shares") ? json::dumpCompact(payload["shares"][0]) : "";
        EXPECT_EQ(got, c.expected) << c.key << " / " << c.op;
    }
}

TEST(PushPayload, NotificationOperations)
{
    PushFixture s;
    // Deleting "all" is sent as mark_all_read, and so is the row for 9 in capitals, whose own
    // number is dropped in favour of "all". The key x7 is no number, so its id becomes 0 while the
    // uuid keeps the original text.
    const Json payload = s.build({
        outboxRow(1, "notification", "42", "delete"),
        outboxRow(2, "notification", "43", "mark_read"),
        outboxRow(3, "notification", "all", "delete"),
        outboxRow(4, "notification", "x7", "mark_read"),
        outboxRow(5, "notification", "9", "MARK_ALL_READ"),
    });
    EXPECT_EQ(json::dumpCompact(payload["notifications"]), golden(R"([
      {"op": "delete", "id": 42, "uuid": "42"},
      {"op": "mark_read", "id": 43, "uuid": "43"},
      {"op": "mark_all_read", "uuid": "all"},
      {"op": "mark_read", "id": 0, "uuid": "x7"},
      {"op": "mark_all_read", "uuid": "all"}])"));
}

TEST(PushPayload, SessionTimesKeepTheirZoneAndBadDocumentsBecomeObjects)
{
    PushFixture s;
    // Unlike the session of seedEverything these times have a zone, and both the Z and the
    // microseconds must be kept. The links text is cut short on purpose so that it does not parse.
    runSql(*s.db,
           "INSERT INTO calendar_sessions (uuid, title, starts_at, ends_at, links_json) "
           "VALUES ('s-2', 'Two', '2025-03-01T18:04:05.123456Z', '2025-03-01T21:00:00.000Z', '{oops')");
    // Takes a copy of the entry, because the payload it comes from is a temporary that ends with
    // this statement.
    const Json entry = s.build({outboxRow(1, "calendar_session", "s-2")})["calendar_sessions"][0];
    EXPECT_EQ(entry["starts_at"], "2025-03-01T18:04:05.123456Z");
    EXPECT_EQ(entry["ends_at"], "2025-03-01T21:00:00.000Z");
    EXPECT_EQ(entry["campaign_uuid"], nullptr);
    EXPECT_EQ(entry["links_json"], Json::object());
    // The two counters are kept in the store but are not part of what a session sends.
    EXPECT_FALSE(entry.contains("link_count"));
    EXPECT_FALSE(entry.contains("stars_wishes_count"));

    // Null and empty text both decode to an empty object, while a valid list keeps its type; a
    // caller that needs an object still has to check for one.
    EXPECT_EQ(PushSync::decodeJson("null"), Json::object());
    EXPECT_EQ(PushSync::decodeJson(""), Json::object());
    EXPECT_EQ(PushSync::decodeJson("[1]"), Json::array({1}));
}

TEST(PushPayload, StoredTimesThatDoNotParseAreSentAsStored)
{
    PushFixture s;
    s.addCharacter("c-1", "Aria");
    s.addCampaign("k-1", "Vale", "{}");
    runSql(*s.db, "INSERT INTO npcs (uuid, name, is_lite, data_json, created_at, updated_at) "
                  "VALUES ('n-1', 'Bram', 1, '{}', 'never', '2025-01-04T10:00:00.000Z')");
    runSql(*s.db, "INSERT INTO calendar_sessions (uuid, title, starts_at) VALUES ('s-1', 'One', "
                  "'2025-02-01T19:00:00.000')");

    // The cases run in order on the same four rows, each overwriting the time set before it. A
    // text that is no time is sent letter for letter, even "2025-01-03T00:00 local", whose
    // beginning looks like one. The epoch is a valid time and must not be taken for a failed
    // parse. A time that parses is filled out: "2025-03-01 19:00" becomes
    // "2025-03-01T19:00:00.000", still without a zone.
    const struct
    {
        const char* type;
        const char* uuid;
        const char* update; // sets the time column of the row to ?1
        const char* list;
        const char* member;
        const char* stored;
        const char* sent;
    } cases[] = {
        {"character", "c-1", "UPDATE characters SET updated_at = ?1", "characters", "updated_at", "yesterday",
         "yesterday"},
        {"character", "c-1", "UPDATE characters SET updated_at = ?1", "characters", "updated_at", "", ""},
        {"campaign", "k-1", "UPDATE campaigns SET updated_at = ?1", "campaigns", "updated_at",
         "2025-01-03T00:00 local", "2025-01-03T00:00 local"},
        {"npc", "n-1", "UPDATE npcs SET updated_at = ?1", "npcs", "updated_at", "1/4/2025", "1/4/2025"},
        {"calendar_session", "s-1", "UPDATE calendar_sessions SET starts_at = ?1", "calendar_sessions",
         "starts_at", "next friday", "next friday"},
        // Times that parse keep being written in the push's own forms.
        {"character", "c-1", "UPDATE characters SET updated_at = ?1", "characters", "updated_at",
         "2025-01-02 03:04:05Z", "2025-01-02T03:04:05.000Z"},
        {"npc", "n-1", "UPDATE npcs SET updated_at = ?1", "npcs", "updated_at", "1970-01-01T00:00:00+00:00",
         "1970-01-01T00:00:00.000Z"},
        {"calendar_session", "s-1", "UPDATE calendar_sessions SET starts_at = ?1", "calendar_sessions",
         "starts_at", "2025-03-01 19:00", "2025-03-01T19:00:00.000"},
    };
    for (const auto& c : cases) {
        runSql(*s.db, c.update, QString::fromUtf8(c.stored));
        const Json payload = s.build({outboxRow(1, c.type, c.uuid)});
        // Stops before the entry is indexed below, which needs a list that is not empty.
        ASSERT_EQ(payload[c.list].size(), 1u) << c.stored;
        EXPECT_EQ(payload[c.list][0][c.member], c.sent) << c.type << " " << c.stored;
    }
}

TEST(PushPayload, CampaignWithoutEncountersReplacesAStoredEncountersMember)
{
    PushFixture s;
    // The member order is part of this check: the new empty list takes the place of the stale one,
    // ahead of notes.
    s.addCampaign("k-2", "Solo", R"({"encounters":[{"uuid":"stale"}],"notes":"n"})");
    // A hub document that is valid JSON but no object cannot hold members, so it gives way to an
    // object with the encounters alone.
    s.addCampaign("k-3", "Broken", "[1,2]");
    const Json payload = s.build({outboxRow(1, "campaign", "k-2"), outboxRow(2, "campaign", "k-3")});
    EXPECT_EQ(json::dumpCompact(payload["campaigns"][0]["data_json"]), R"({"encounters":[],"notes":"n"})");
    EXPECT_EQ(json::dumpCompact(payload["campaigns"][1]["data_json"]), R"({"encounters":[]})");
}

TEST(PushPayload, AFailedDatabaseReadFailsTheWholeBuild)
{
    PushFixture s;
    s.addCharacter("c-1", "Aria");
    // SQLite keeps a text that is no number as text even in an integer column, so the row holds a
    // flag that cannot be read as one.
    runSql(*s.db, "UPDATE characters SET is_npc = 'yes' WHERE uuid = 'c-1'");
    // The error has to reach the caller; a build that skipped the character would yield a payload
    // that silently lacks it.
    EXPECT_ANY_THROW(s.build({outboxRow(1, "character", "c-1")}));
}

// --- Map images ---

struct MapFixture : PushFixture
{
    QString outside() const { return folder.path() + QStringLiteral("/outside"); }
    // The reference goes in under the given member beside a uuid, so a map that was not inlined
    // still has exactly two members.
    Json mapFor(const QString& reference, const char* member = "imagePath")
    {
        return push().mapWithImageBytes(Json{{"uuid", "m"}, {member, reference.toStdString()}});
    }
    bool inlined(const QString& reference) { return mapFor(reference).contains("image_base64"); }
};

// A reference is judged by where it really leads once links and dots are resolved, not by how its
// path is spelled.
TEST(PushMapImages, OnlyFilesReallyInsideTheAttachmentsFolderAreRead)
{
    MapFixture s;
    const QString inside = s.writeFile(s.attachments() + "/map.png", "PNGDATA");
    s.writeFile(s.attachments() + "/sub/deep.png", "DEEP");
    // This folder's path begins with the full path of the attachments folder, so a comparison of
    // prefixes that ignored the separator would accept it.
    const QString sibling = s.writeFile(s.attachments() + "_x/map.png", "SIBLING");
    const QString secret = s.writeFile(s.outside() + "/secret.png", "SECRET");
    // A folder named like an image: it lies inside and exists, but it is no file to read.
    QDir().mkpath(s.attachments() + "/folder.png");
    // Both links that lead out have names inside the folder, one being a file and the other a
    // whole directory. The third link points to a file inside and has to keep working.
    ASSERT_TRUE(QFile::link(secret, s.attachments() + "/link-out.png"));
    ASSERT_TRUE(QFile::link(s.outside(), s.attachments() + "/dir-link"));
    ASSERT_TRUE(QFile::link(inside, s.attachments() + "/link-in.png"));

    const Json map = s.mapFor(inside);
    EXPECT_EQ(map["image_base64"], QByteArray("PNGDATA").toBase64().toStdString());
    EXPECT_EQ(map["image_name"], "map.png");
    EXPECT_TRUE(s.inlined(s.attachments() + "/sub/deep.png"));
    // A file URL and a path with blanks around it name the same file as the plain path and are
    // accepted too.
    EXPECT_TRUE(s.inlined(QUrl::fromLocalFile(inside).toString()));
    EXPECT_TRUE(s.inlined("  " + inside + "  "));
    EXPECT_TRUE(s.inlined(s.attachments() + "/link-in.png"));
    EXPECT_TRUE(s.mapFor(inside, "src").contains("image_base64"));

    // Relative names are refused even when such a file exists in the folder. The https case
    // appends the path of a real attachment to a host, so taking just the path of the URL would
    // wrongly find the file.
    const QStringList refused = {
        sibling,
        secret,
        s.attachments() + "/../outside/secret.png",
        s.attachments() + "/sub/../../outside/secret.png",
        s.attachments() + "/link-out.png",
        s.attachments() + "/dir-link/secret.png",
        s.attachments() + "/folder.png",
        s.attachments(),
        s.attachments() + "/missing.png",
        QUrl::fromLocalFile(secret).toString(),
        "attachments/map.png",
        "map.png",
        "https://example.com" + inside,
        "http://127.0.0.1/map.png",
        "",
    };
    for (const QString& reference : refused) {
        const Json map = s.mapFor(reference);
        EXPECT_FALSE(map.contains("image_base64")) << reference.toStdString();
        // Still two members, so a refused map carries no leftover such as an image_name without
        // its bytes.
        EXPECT_EQ(map.size(), 2u) << reference.toStdString();
    }
}

TEST(PushMapImages, ImagePathWinsOverSrcAndNothingIsReadWithoutAFolder)
{
    MapFixture s;
    const QString inside = s.writeFile(s.attachments() + "/a.png", "A");
    // The remote imagePath is the one that counts, and the push does not fall back to src although
    // that names a readable file.
    const Json both = s.push().mapWithImageBytes(
        Json{{"imagePath", "https://cdn.example/a.png"}, {"src", inside.toStdString()}});
    EXPECT_FALSE(both.contains("image_base64"));
    // A null imagePath counts as missing, so here src is used.
    const Json nullPath =
        s.push().mapWithImageBytes(Json{{"imagePath", nullptr}, {"src", inside.toStdString()}});
    EXPECT_EQ(nullPath["image_name"], "a.png");

    AppDatabase& db = *s.db;
    // With an empty folder name there is nothing a path could lie inside, so even an existing file
    // gives no path.
    EXPECT_FALSE(PushSync(db, QString()).localMapPath(inside).has_value());
    MissingAppSupportFolder none;
    EXPECT_TRUE(PushSync::attachmentsFolderOf(none).isEmpty());
}

TEST(PushMapImages, SizeLimitIsInclusiveAndEmptyFilesAreSkipped)
{
    MapFixture s;
    // Resizing sets the length without writing that many bytes from memory. The checks in the
    // lambda are EXPECT because a gtest ASSERT needs a function returning void, and the file
    // closes when the lambda returns, before the push reads it.
    const auto sized = [&](const QString& name, qint64 size) {
        const QString path = s.attachments() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    };
    // A file of exactly the limit is inlined and one byte more is not; at the lower end one byte
    // is enough and zero is not.
    EXPECT_TRUE(s.inlined(sized("limit.png", PushSync::maxInlineImageBytes)));
    EXPECT_FALSE(s.inlined(sized("over.png", PushSync::maxInlineImageBytes + 1)));
    EXPECT_FALSE(s.inlined(sized("empty.png", 0)));
    EXPECT_TRUE(s.inlined(sized("one.png", 1)));
}

TEST(PushMapImages, HubMapsAreInlinedOnTheCopyOnly)
{
    MapFixture s;
    const QString inside = s.writeFile(s.attachments() + "/m.png", "IMG");
    const QString hub = QString::fromStdString(json::dumpCompact(
        Json{{"maps", Json::array({Json{{"uuid", "m"}, {"imagePath", inside.toStdString()}}, 5})}}));
    s.addCampaign("k-1", "Vale", hub);
    const Json sent = s.build({outboxRow(1, "campaign", "k-1")})["campaigns"][0]["data_json"];
    // The three bytes of IMG make exactly four base64 characters, without padding.
    EXPECT_EQ(sent["maps"][0]["image_base64"], "SU1H");
    EXPECT_EQ(sent["maps"][1], 5);
    // The image bytes go into the copy being sent; the stored hub must stay the same text, or it
    // would grow with each push.
    EXPECT_EQ(queryText(s.db->ready(), "SELECT data_json FROM campaigns WHERE uuid = 'k-1'"), hub);
}

// --- Refused keys ---

TEST(PushReply, RefusedKeysAreReadFromTheResults)
{
    // Covers the shapes an entry can take. " c-2 " is trimmed, the number 42 becomes text, and a
    // null uuid gives way to the id n-7. The text "false" is no refusal, "junk" is passed over,
    // and an empty uuid without an id names nothing. The npcs value is a single object where a
    // list is needed, so n-1 is not read.
    const Json reply = json::parse(std::string_view(R"({
      "ok": true,
      "results": {
        "characters": [{"uuid": "c-1", "ok": true}, {"uuid": " c-2 ", "ok": false}, {"id": 42, "ok": false},
                       {"uuid": null, "id": "n-7", "ok": false}, {"uuid": "c-3", "ok": "false"}, "junk",
                       {"uuid": "", "ok": false}],
        "npcs": {"uuid": "n-1", "ok": false},
        "notifications": [{"id": 5, "ok": false}],
        "contacts": [{"uuid": "c-2", "ok": false}],
        "entity_pins": {"ok": false},
        "appearance": {"ok": false},
        "pins_timer": {"ok": true}
      }})"));
    // The key c-2 is refused under both characters and contacts but listed once. Results given as
    // a plain object for pins or appearance have no uuid, so they get a fixed key made of the type
    // and the row's name.
    EXPECT_EQ(SyncController::failedEntityUuids(reply),
              QStringList({"c-2", "42", "n-7", "5", "pins:all", "appearance:account"}));
    EXPECT_TRUE(SyncController::failedEntityUuids(json::parse(std::string_view(R"({"ok":true})"))).isEmpty());
    EXPECT_TRUE(
        SyncController::failedEntityUuids(json::parse(std::string_view(R"({"results":[{"ok":false}]})")))
            .isEmpty());
    EXPECT_TRUE(SyncController::failedEntityUuids(
                    json::parse(std::string_view(R"({"results":{"pins_timer":{"ok":false}}})")))
                    .contains("pins_timer:account"));
}

TEST(PushReply, RowKeysNameTheAccountRowsByTypeAndTheRestByIdentifier)
{
    // These must match the keys read from a reply letter for letter, or a refusal would not find
    // its outbox row. The row type is pins although the payload and the reply call the list
    // entity_pins. Other rows use their trimmed identifier alone, so " c-1 " gives c-1.
    EXPECT_EQ(PushSync::rowKey(outboxRow(1, "appearance", "account")), "appearance:account");
    EXPECT_EQ(PushSync::rowKey(outboxRow(1, "pins", "all")), "pins:all");
    EXPECT_EQ(PushSync::rowKey(outboxRow(1, "pins_timer", "account")), "pins_timer:account");
    EXPECT_EQ(PushSync::rowKey(outboxRow(1, "character", " c-1 ")), "c-1");
    EXPECT_EQ(PushSync::rowKey(outboxRow(1, "contact", "add:bo")), "add:bo");
}

} // namespace
} // namespace rurevuru::test
