// A pull writes only the rows whose content changed, deletes what the server dropped, and
// announces exactly the tables it wrote: the periodic pull of an unchanged account costs
// no write, no list read again and no repaint.

#include "data/sync/pull_test_support.h"
#include "data/sync/pull_values.h"

#include <QObject>
#include <functional>
#include <sqlite3.h>

using namespace rurevuru;

namespace {

// One of everything the snapshot carries.
Json account()
{
    return json::parse(std::string_view(R"({
      "characters": [
        {"uuid": "c1", "name": "Ann", "is_favorite": true, "sheet_json": {"level": 3, "notes": "brave"},
         "created_at": "2024-01-01T00:00:00.000Z", "updated_at": "2024-01-02T00:00:00.000Z"},
        {"uuid": "c2", "name": "Bo", "sheet_json": "{\"level\":1}",
         "created_at": "2024-01-01T00:00:00.000Z", "updated_at": "2024-01-03T00:00:00.000Z"}],
      "npcs": [
        {"uuid": "n1", "name": "Guard", "data_json": {"role": "guard"},
         "created_at": "2024-01-01T00:00:00.000Z", "updated_at": "2024-01-01T00:00:00.000Z"},
        {"uuid": "n2", "name": "Smith", "is_lite": false, "character_uuid": "c2",
         "created_at": "2024-01-01T00:00:00.000Z", "updated_at": "2024-01-01T00:00:00.000Z"}],
      "campaigns": [
        {"uuid": "k1", "name": "Saga", "notes": "n", "created_at": "2024-01-01T00:00:00.000Z",
         "updated_at": "2024-01-01T00:00:00.000Z",
         "data_json": {"world": "Isles", "encounters": [
           {"uuid": "e1", "name": "Ambush", "round": 2, "created_at": "2024-01-05T10:00:00.000Z",
            "updated_at": "2024-01-05T10:30:00.000Z",
            "combatants": [{"name": "Orc", "hp": 15, "max_hp": 15, "conditions": ["prone"]},
                           {"name": "Ann", "source_type": "character", "source_uuid": "c1", "hp": 9}],
            "log": [{"at": "2024-01-05T10:05:00.000Z", "message": "Orc attacks"}]}]}}],
      "campaign_members": [{"campaign_uuid": "k1", "character_uuid": "c1", "display_name": "Ann"}],
      "calendar_sessions": [
        {"uuid": "s1", "title": "One", "starts_at": "2024-02-01T19:00:00.000Z", "campaign_uuid": "k1",
         "links_json": {"links": []}, "link_count": 0, "stars_wishes_count": 2}],
      "entity_pins": [{"entity_type": "character", "entity_id": "c1", "sort_order": 0}],
      "contacts": [{"uuid": "u1", "username": "kai", "campaigns": ["k1"]}],
      "shared": {"incoming_sheets": [{"uuid": "x1", "name": "Lent", "shared_at": "2024-01-01T00:00:00.000Z"}]},
      "notifications": [{"id": 7, "title": "Hi", "created_at": "2024-01-01T00:00:00.000Z"}]
    })"));
}

Json& listed(Json& snapshot, const char* list, std::size_t index)
{
    return snapshot[list][index];
}

class PullWritesTest : public test::PullFixture
{
protected:
    PullWritesTest()
    {
        QObject::connect(&db(), &AppDatabase::changed, &m_context,
                         [this] { m_announced |= db().deliveringTables(); });
    }

    // Applies the snapshot; returns the rows it wrote (inserted, updated or deleted).
    sqlite3_int64 pull(const Json& snapshot)
    {
        const sqlite3_int64 before = sqlite3_total_changes64(db().ready());
        db().applyRemotePull(snapshot);
        const sqlite3_int64 written = sqlite3_total_changes64(db().ready()) - before;
        store.settle();
        return written;
    }
    void wipe()
    {
        for (const char* table : {"characters", "npcs", "campaigns", "encounters", "combatants",
                                  "combat_logs", "campaign_members", "calendar_sessions", "entity_pins",
                                  "contacts", "shared_items", "notifications"})
            exec(std::string("DELETE FROM ") + table);
    }
    // The account's rows without their row ids and combatant uuids, which a store rebuilt
    // from the same snapshot does not share.
    QStringList content()
    {
        QStringList out;
        for (const char* sql :
             {"SELECT uuid, name, is_npc, is_favorite, is_archived, sheet_json, created_at, updated_at "
              "FROM characters ORDER BY uuid",
              "SELECT uuid, name, is_lite, is_archived, character_uuid, data_json, created_at, updated_at "
              "FROM npcs ORDER BY uuid",
              "SELECT uuid, name, notes, data_json, created_at, updated_at FROM campaigns ORDER BY uuid",
              "SELECT uuid, name, campaign_uuid, is_active, round, turn_index, created_at, updated_at "
              "FROM encounters ORDER BY uuid",
              "SELECT encounter_uuid, name, source_type, source_uuid, initiative, ac, hp, max_hp, "
              "conditions, "
              "death_saves_success, death_saves_fail, is_hidden, sort_order FROM combatants ORDER BY id",
              "SELECT encounter_uuid, at, message FROM combat_logs ORDER BY id",
              "SELECT campaign_uuid, character_uuid, display_name, role FROM campaign_members ORDER BY id",
              "SELECT uuid, title, starts_at, ends_at, campaign_uuid, notes, links_json, link_count, "
              "stars_wishes_count FROM calendar_sessions ORDER BY uuid",
              "SELECT entity_type, entity_id, sort_order FROM entity_pins ORDER BY id",
              "SELECT uuid, username, is_favorite, is_saved, data_json FROM contacts ORDER BY id",
              "SELECT kind, uuid, name, meta_json, updated_at FROM shared_items ORDER BY id",
              "SELECT remote_id, type, title, is_read, created_at FROM notifications ORDER BY id"})
            out << rows(sql);
        return out;
    }
    StoreTables announced()
    {
        const StoreTables tables = m_announced;
        m_announced = {};
        return tables;
    }

private:
    QObject m_context;
    StoreTables m_announced;
};

TEST_F(PullWritesTest, APullThatBringsNothingNewWritesAndAnnouncesNothing)
{
    // Queued rows of this device, with encounters of their own, stay as they are too.
    exec(R"sql(
      INSERT INTO characters (uuid, name, sheet_json, created_at, updated_at)
        VALUES ('mine', 'Mine', '{}', '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z');
      INSERT INTO campaigns (uuid, name, created_at, updated_at)
        VALUES ('k-mine', 'Mine', '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z');
      INSERT INTO encounters (uuid, name, campaign_uuid, created_at, updated_at)
        VALUES ('e-mine', 'Local', 'k-mine', '2024-01-01T00:00:00.000', '2024-01-01T00:00:00.000'),
               ('e-free', 'No campaign', NULL, '2024-01-01T00:00:00.000', '2024-01-01T00:00:00.000');
      INSERT INTO combatants (uuid, encounter_uuid, name, source_type, sort_order)
        VALUES ('cb-mine', 'e-mine', 'Wolf', 'custom', 0);
      INSERT INTO sync_outbox (entity_type, entity_uuid, queued_at) VALUES
        ('character', 'mine', '2025-01-01T00:00:00.000Z'), ('campaign', 'k-mine', '2025-01-01T00:00:00.000Z');
    )sql");
    const Json snapshot = account();
    EXPECT_GT(pull(snapshot), 0);
    EXPECT_FALSE(announced().empty());
    store.events.take();
    const QStringList stored = everything();

    EXPECT_EQ(pull(snapshot), 0);
    EXPECT_TRUE(announced().empty());
    EXPECT_EQ(store.events.take(), 0);
    // Same rows under the same row ids; the combatants keep the uuids the first pull made.
    EXPECT_EQ(everything(), stored);
}

TEST_F(PullWritesTest, AChangedRowANewRowAndAServerDeleteAreAllItWrites)
{
    Json snapshot = account();
    pull(snapshot);
    announced();
    const QString bo = one("SELECT id FROM characters WHERE uuid = 'c2'");

    listed(snapshot, "characters", 0)["name"] = "Ann the Bold";
    snapshot["characters"].push_back(
        {{"uuid", "c3"}, {"name", "Cy"}, {"updated_at", "2024-01-04T00:00:00.000Z"}});
    snapshot["npcs"].erase(0);
    EXPECT_EQ(pull(snapshot), 3);
    EXPECT_EQ(announced(), StoreTables({StoreTable::characters, StoreTable::npcs}));
    EXPECT_EQ(rows("SELECT uuid, name FROM characters ORDER BY uuid"),
              QStringList({"c1|Ann the Bold", "c2|Bo", "c3|Cy"}));
    EXPECT_EQ(one("SELECT id FROM characters WHERE uuid = 'c2'"), bo);
    EXPECT_EQ(rows("SELECT uuid FROM npcs"), QStringList({"n2"}));

    // A row listed twice ends as its last listing, also when that one is what was stored.
    Json twice = listed(snapshot, "characters", 1);
    listed(snapshot, "characters", 1)["name"] = "Bo the Second";
    snapshot["characters"].push_back(twice);
    listed(snapshot, "characters", 1)["sheet_json"] = Json{{"level", 2}};
    listed(snapshot, "characters", 1)["updated_at"] = "2024-05-01T00:00:00.000Z";
    EXPECT_EQ(pull(snapshot), 2);
    EXPECT_EQ(one("SELECT name, sheet_json, updated_at FROM characters WHERE uuid = 'c2'"),
              "Bo|{\"level\":1}|2024-01-03T00:00:00.000Z");
}

// Each change names its own tables and nothing else.
TEST_F(PullWritesTest, EachChangeAnnouncesOnlyTheTablesItWrote)
{
    using T = StoreTable;
    const StoreTables combat{T::encounters, T::combatants, T::combatLogs};
    struct Case
    {
        const char* name;
        std::function<void(Json&)> change;
        StoreTables tables;
    };
    const std::vector<Case> cases = {
        {"favourite", [](Json& s) { listed(s, "characters", 1)["is_favorite"] = true; }, {T::characters}},
        // A document is saved with a new time of change, here and on any other device.
        {"sheet",
         [](Json& s) {
             listed(s, "characters", 0)["sheet_json"]["level"] = 4;
             listed(s, "characters", 0)["updated_at"] = "2024-02-01T00:00:00.000Z";
         },
         {T::characters}},
        {"npc card",
         [](Json& s) {
             listed(s, "npcs", 0)["data_json"]["role"] = "captain";
             listed(s, "npcs", 0)["updated_at"] = "2024-02-01T00:00:00.000Z";
         },
         {T::npcs}},
        {"npc archived", [](Json& s) { listed(s, "npcs", 1)["is_archived"] = true; }, {T::npcs}},
        {"hub", [](Json& s) { listed(s, "campaigns", 0)["data_json"]["world"] = "Dunes"; }, {T::campaigns}},
        {"combatant hp",
         [](Json& s) { listed(s, "campaigns", 0)["data_json"]["encounters"][0]["combatants"][0]["hp"] = 3; },
         combat},
        {"log line",
         [](Json& s) {
             listed(s, "campaigns", 0)["data_json"]["encounters"][0]["log"].push_back(
                 {{"at", "2024-01-05T10:06:00.000Z"}, {"message", "Ann hits"}});
         },
         combat},
        {"encounter gone",
         [](Json& s) { listed(s, "campaigns", 0)["data_json"]["encounters"] = Json::array(); }, combat},
        {"campaign gone", [](Json& s) { s["campaigns"] = Json::array(); },
         combat | StoreTables{T::campaigns}},
        {"member", [](Json& s) { listed(s, "campaign_members", 0)["role"] = "gm"; }, {T::campaignMembers}},
        {"session",
         [](Json& s) { listed(s, "calendar_sessions", 0)["stars_wishes_count"] = 3; },
         {T::calendarSessions}},
        {"pin order", [](Json& s) { listed(s, "entity_pins", 0)["sort_order"] = 5; }, {T::entityPins}},
        {"contact", [](Json& s) { listed(s, "contacts", 0)["is_favorite"] = true; }, {T::contacts}},
        {"shared",
         [](Json& s) { s["shared"]["incoming_sheets"][0]["name"] = "Lent twice"; },
         {T::sharedItems}},
        {"notification read",
         [](Json& s) { listed(s, "notifications", 0)["is_read"] = true; },
         {T::notifications}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wipe();
        Json snapshot = account();
        pull(snapshot);
        announced();
        c.change(snapshot);
        EXPECT_GT(pull(snapshot), 0);
        EXPECT_EQ(announced(), c.tables);
        // What it wrote is what a first pull of the changed snapshot writes.
        const QStringList changed = content();
        wipe();
        pull(snapshot);
        EXPECT_EQ(content(), changed);
    }
}

// Every write of a sheet or an NPC's card gives its row a new time of change, so a stored
// row of the same time holds the same document and it is not compared again; a hub is
// compared whole, as the server rewrites hubs it stores.
TEST_F(PullWritesTest, DocumentsAreComparedByTheirRowsTimeOfChange)
{
    Json snapshot = account();
    pull(snapshot);
    announced();
    listed(snapshot, "characters", 0)["sheet_json"]["level"] = 9;
    listed(snapshot, "npcs", 0)["data_json"]["role"] = "spy";
    EXPECT_EQ(pull(snapshot), 0);
    listed(snapshot, "campaigns", 0)["data_json"]["world"] = "Dunes";
    EXPECT_EQ(pull(snapshot), 1);
    EXPECT_EQ(announced(), StoreTables({StoreTable::campaigns}));

    listed(snapshot, "characters", 0)["updated_at"] = "2024-03-01T00:00:00.000Z";
    EXPECT_EQ(pull(snapshot), 1);
    EXPECT_EQ(one("SELECT sheet_json FROM characters WHERE uuid = 'c1'"),
              QStringLiteral("{\"level\":9,\"notes\":\"brave\"}"));
}

TEST_F(PullWritesTest, QueuedRowsKeepTheirLocalVersionAndAreNotWritten)
{
    Json snapshot = account();
    pull(snapshot);
    announced();
    // Edited here and not yet sent, while another device changed the same rows.
    exec(R"sql(
      UPDATE characters SET name = 'Ann (mine)' WHERE uuid = 'c1';
      UPDATE calendar_sessions SET notes = 'my notes' WHERE uuid = 's1';
      INSERT INTO sync_outbox (entity_type, entity_uuid, queued_at) VALUES
        ('character', 'c1', '2025-01-01T00:00:00.000Z'), ('calendar_session', 's1', '2025-01-01T00:00:00.000Z');
    )sql");
    listed(snapshot, "characters", 0)["name"] = "Ann (theirs)";
    listed(snapshot, "calendar_sessions", 0)["notes"] = "their notes";
    EXPECT_EQ(pull(snapshot), 0);
    EXPECT_TRUE(announced().empty());
    EXPECT_EQ(one("SELECT name FROM characters WHERE uuid = 'c1'"), "Ann (mine)");
    EXPECT_EQ(one("SELECT notes FROM calendar_sessions WHERE uuid = 's1'"), "my notes");

    // Dropped by the server meanwhile: a queued row still stays.
    snapshot["characters"] = Json::array();
    EXPECT_EQ(pull(snapshot), 1);
    EXPECT_EQ(announced(), StoreTables({StoreTable::characters}));
    EXPECT_EQ(rows("SELECT uuid, name FROM characters"), QStringList({"c1|Ann (mine)"}));
}

} // namespace

// The worker that reads a pull's reply encodes its sheets aside: the store ends the same
// as from the objects, whatever form each document came in (an object, a text with blanks
// around it, a blank text, a text that starts or ends outside ASCII).
TEST_F(PullWritesTest, DocumentsEncodedAsideAreStoredAsTheObjectsWould)
{
    Json snapshot = account();
    listed(snapshot, "npcs", 1)["data_json"] = "  {\"role\":\"smith\"}\n";
    snapshot["characters"].push_back({{"uuid", "c3"}, {"name", "Cy"}, {"sheet_json", " "}});
    snapshot["characters"].push_back(
        {{"uuid", "c4"}, {"name", "Di"}, {"sheet_json", "\u00a0{\"a\":\"\u00e9\"}"}});
    snapshot["characters"].push_back({{"uuid", "c5"}, {"name", "Ed"}, {"sheet_json", Json::array({1, 2})}});
    pull(snapshot);
    const QStringList fromObjects = content();

    wipe();
    Json encoded = snapshot;
    pull::encodeDocuments(encoded);
    EXPECT_TRUE(listed(encoded, "characters", 0)["sheet_json"].is_string());
    pull(encoded);
    EXPECT_EQ(content(), fromObjects);
    EXPECT_EQ(one("SELECT sheet_json FROM characters WHERE uuid = 'c3'"), QStringLiteral("{}"));
    EXPECT_EQ(one("SELECT data_json FROM npcs WHERE uuid = 'n2'"), QStringLiteral("{\"role\":\"smith\"}"));
    EXPECT_EQ(one("SELECT typeof(sheet_json) FROM characters WHERE uuid = 'c1'"), QStringLiteral("text"));
    // Encoded again, the snapshot is what it was: an apply of it writes nothing.
    pull::encodeDocuments(encoded);
    EXPECT_EQ(pull(encoded), 0);
}
