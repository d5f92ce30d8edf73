/*
 * Runs JSON snapshots through applyRemotePull against a store seeded with SQL and compares the
 * resulting tables, outbox and change events with exact text. The first tests cover how single
 * values are read and defaulted. Later ones cover which local rows outlive a snapshot: those
 * waiting in the outbox, and those named in the list of rows a push has taken. Two more check that
 * a failed apply leaves nothing behind and that a good one announces itself once. The PullValues
 * tests at the end call the value readers directly, without a store, for numeric limits, flags and
 * time forms.
 */
#include "data/sync/pull_values.h"

#include "data/sync/pull_test_support.h"

#include <QObject>

using namespace rurevuru;

namespace {

using PullApplyTest = test::PullFixture;

// The time expected wherever a server row has no usable time of its own. The expectations on
// stored rows hold only while the store's clock reads this same instant; the PullValues tests pass
// it in as the fallback.
const QString now = QStringLiteral("2025-01-01T12:00:00.000Z");

// Local rows: a character, an NPC, a campaign and a session, each queued or not.
constexpr std::string_view localRows = R"sql(
INSERT INTO characters (uuid, name, is_npc, is_favorite, is_archived, sheet_json, created_at, updated_at)
  VALUES ('c-queued', 'Local hero', 0, 1, 0, '{"local":true}', '2024-01-01T00:00:00.000Z', '2024-01-02T00:00:00.000Z'),
         ('c-plain', 'Old name', 0, 0, 0, '{}', '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z');
INSERT INTO npcs (uuid, name, is_lite, is_archived, character_uuid, data_json, created_at, updated_at)
  VALUES ('n-queued', 'Local npc', 0, 1, '  ', '{"a":1}', '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z'),
         ('n-plain', 'Gone npc', 1, 0, NULL, '{}', '2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z');
INSERT INTO calendar_sessions (uuid, title, starts_at, links_json, link_count, stars_wishes_count)
  VALUES ('s-queued', 'Local session', '2024-05-01T19:00:00.000', '{"links":[1]}', 4, 2),
         ('s-plain', 'Plain session', '2024-05-02T19:00:00.000', '["kept"]', 7, 5);
INSERT INTO contacts (uuid, username) VALUES ('old-contact', 'old');
INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES ('character', 'c-plain', 0);
INSERT INTO sync_outbox (entity_type, entity_uuid, op, queued_at) VALUES
  ('character', ' c-queued ', 'upsert', '2025-01-01T00:00:00.000Z'),
  ('NPCS', 'n-queued', 'upsert', '2025-01-01T00:00:01.000Z'),
  ('calendar_session', 's-queued', 'upsert', '2025-01-01T00:00:02.000Z'),
  ('campaign', 'deleted-campaign', 'delete', '2025-01-01T00:00:03.000Z'),
  ('contact', 'old-contact', 'favorite', '2025-01-01T00:00:04.000Z');
)sql";

// Each row bends one column's rule, so a change in one reader shows up in one line of the result.
// The last three entries have a blank uuid, no uuid, or are no object: they are skipped without
// failing the pull.
TEST_F(PullApplyTest, ValueRulesOfServerRows)
{
    // Numbers and booleans sent as a name become their text (7, true), while null or a missing
    // name gives the default. A sheet sent as an object is written compactly with its keys in the
    // order received, b before a; one sent as text is trimmed, and blank text becomes {}.
    apply(R"({"characters": [
        {"uuid": "  c1  ", "name": 7, "is_favorite": true, "sheet_json": {"b": 1, "a": "x\"y"},
         "created_at": "2024-03-01T10:00:00+02:00", "updated_at": "2024-03-01T10:00:00"},
        {"uuid": "c2", "is_favorite": 1, "sheet_json": "  ", "created_at": "soon", "updated_at": null},
        {"uuid": "c3", "is_favorite": "1", "name": null, "sheet_json": " {\"t\":1} ", "created_at": "2024-07-01T10:00:00.123456Z"},
        {"uuid": "c4", "is_favorite": "true", "created_at": "2024-07-01", "updated_at": ""},
        {"uuid": "c5", "is_favorite": "TRUE", "name": true},
        {"uuid": "c6", "is_favorite": "yes"},
        {"uuid": "c7", "is_favorite": 2, "is_archived": 1.0},
        {"uuid": "   ", "name": "blank id"},
        {"name": "no id"},
        "not an object"
    ]})");
    // Text that is no time, such as soon, is kept as it came, whereas null, empty or missing gives
    // the current time. Among the flags 1, "1" and "true" count as set, but 2, "TRUE" and "yes" do
    // not.
    EXPECT_EQ(rows("SELECT uuid, name, is_favorite, is_archived, sheet_json, created_at, updated_at "
                   "FROM characters ORDER BY uuid"),
              QStringList({
                  // +02:00 and New York local time (EST in March) both normalised to UTC.
                  "c1|7|1|0|{\"b\":1,\"a\":\"x\\\"y\"}|2024-03-01T08:00:00.000Z|2024-03-01T15:00:00.000Z",
                  "c2|Unnamed|1|0|{}|soon|" + now,
                  "c3|Unnamed|1|0|{\"t\":1}|2024-07-01T10:00:00.123456Z|" + now,
                  // A date alone is local midnight (EDT in July).
                  "c4|Unnamed|1|0|{}|2024-07-01T04:00:00.000Z|" + now,
                  "c5|true|0|0|{}|" + now + "|" + now,
                  "c6|Unnamed|0|0|{}|" + now + "|" + now,
                  "c7|Unnamed|0|1|{}|" + now + "|" + now,
              }));
}

// Covers the defaults of the two kinds, and the difference between a session new to the store and
// one already there when the server omits a column.
TEST_F(PullApplyTest, NpcsSessionsAndTheirDefaults)
{
    exec(localRows);
    // s1 and s2 are new, while s-plain has a local row that is not queued. The texts "null" and ""
    // both mean no end time, and a blank campaign or character reference is stored as NULL.
    apply(R"({
      "npcs": [{"uuid": "n1", "character_uuid": "  "}, {"uuid": "n2", "is_lite": false, "character_uuid": " ch "}],
      "calendar_sessions": [
        {"uuid": "s1", "ends_at": "null", "links_json": "", "link_count": 3.7, "starts_at": "2024-05-01T19:00:00Z"},
        {"uuid": "s2", "ends_at": "", "links_json": {"links": []}, "link_count": -2.9, "campaign_uuid": " camp "},
        {"uuid": "s-plain", "ends_at": "2024-05-02T23:00:00-04:00", "notes": 12, "stars_wishes_prompted": "1"}
      ]})");
    // A missing is_lite means 1, so a full NPC has to say false outright. n-plain is neither
    // queued nor in the snapshot and is gone; n-queued stays, its blank character_uuid turned into
    // NULL.
    EXPECT_EQ(rows("SELECT uuid, name, is_lite, character_uuid FROM npcs ORDER BY uuid"),
              QStringList({"n-queued|Local npc|0|<null>", "n1|NPC|1|<null>", "n2|NPC|0|ch"}));
    // s-plain takes the server's defaults for title and start, yet keeps its local links_json,
    // link_count and stars_wishes_count because the server sent none of them. New rows get {}, 0
    // and 0 instead. Fractions are cut toward zero: 3.7 gives 3 and -2.9 gives -2. An end of 23:00
    // at -04:00 is 03:00 UTC the next day.
    EXPECT_EQ(rows("SELECT uuid, title, starts_at, ends_at, campaign_uuid, notes, links_json, link_count, "
                   "stars_wishes_prompted, stars_wishes_count FROM calendar_sessions ORDER BY uuid"),
              QStringList({
                  "s-plain|Session|" + now + "|2024-05-03T03:00:00.000Z|<null>|12|[\"kept\"]|7|1|5",
                  "s-queued|Local session|2024-05-01T19:00:00.000|<null>|<null>||{\"links\":[1]}|4|0|2",
                  "s1|Session|2024-05-01T19:00:00.000Z|<null>|<null>||{}|3|0|0",
                  "s2|Session|" + now + "|<null>|camp||{\"links\":[]}|-2|0|0",
              }));
}

// The outbox entries are deliberately untidy: ' c-queued ' has spaces around the uuid and 'NPCS'
// is a plural in capitals. Both must still be matched to their rows, or the server's version would
// overwrite unsent edits.
TEST_F(PullApplyTest, QueuedRowsKeepTheirLocalVersion)
{
    exec(localRows);
    // Taken with every column, so that a changed id, time or spelling of an entry would show as
    // well as a lost one.
    const auto outboxBefore = rows("SELECT * FROM sync_outbox ORDER BY id");
    // The text in link_count would abort the pull if it were read as a number. It passes here
    // because the queued session keeps its own link_count, and of the server's numbers only
    // stars_wishes_count is taken over.
    apply(R"({
      "characters": [{"uuid": "c-queued", "name": "Server hero", "is_favorite": false, "sheet_json": {}},
                     {"uuid": "c-new", "name": "New"}],
      "campaigns": [{"uuid": "deleted-campaign", "name": "Still on the server"}],
      "npcs": [],
      "calendar_sessions": [{"uuid": "s-queued", "title": "Server", "stars_wishes_count": 9, "link_count": "ignored"}]
    })");
    EXPECT_EQ(
        rows("SELECT uuid, name, is_favorite, sheet_json, created_at, updated_at FROM characters ORDER BY "
             "uuid"),
        QStringList(
            {"c-new|New|0|{}|" + now + "|" + now,
             "c-queued|Local hero|1|{\"local\":true}|2024-01-01T00:00:00.000Z|2024-01-02T00:00:00.000Z"}));
    // A queued deletion stands: the campaign the server still lists is not written back.
    EXPECT_EQ(rows("SELECT uuid, name FROM campaigns"), QStringList());
    // The queued NPC comes back although the snapshot lacks it; the plain one is gone.
    EXPECT_EQ(rows("SELECT uuid, name, is_lite, is_archived, character_uuid, data_json FROM npcs"),
              QStringList({"n-queued|Local npc|0|1|<null>|{\"a\":1}"}));
    // The local session wins, but takes the server's count of stars and wishes.
    EXPECT_EQ(rows("SELECT uuid, title, links_json, link_count, stars_wishes_count FROM calendar_sessions"),
              QStringList({"s-queued|Local session|{\"links\":[1]}|4|9"}));
    // Queued contacts protect nothing.
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM contacts"), 0);
    // Applying a pull must not use up or tidy the queue: these entries are still owed to the
    // server, the padded uuid included.
    EXPECT_EQ(rows("SELECT * FROM sync_outbox ORDER BY id"), outboxBefore);
}

// A snapshot may be older than what a push took after the pull was sent: those rows keep
// their local version whole (a hub too, an emptied section included, and its encounters), a
// delete stays a delete, the pin list stays, and a record made here stays though the snapshot
// lacks it. Rows nobody pushed take the server's version.
TEST_F(PullApplyTest, WhatAPushTookAfterThePullWasSentKeepsItsLocalVersion)
{
    // Nothing is put in the outbox here, so any protection comes from the taken list alone.
    // n-taken and n-plain carry the same local times, both later than the snapshot's, which shows
    // that updated_at does not decide who wins.
    exec(R"sql(
INSERT INTO npcs (uuid, name, is_lite, data_json, created_at, updated_at) VALUES
  ('n-taken', 'Goblin', 1, '{"v":2}', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:02.000Z'),
  ('n-plain', 'Orc', 1, '{"v":2}', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:02.000Z');
INSERT INTO characters (uuid, name, sheet_json, created_at, updated_at) VALUES
  ('h-new', 'Made here', '{}', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z');
INSERT INTO campaigns (uuid, name, notes, data_json, created_at, updated_at) VALUES
  ('c-taken', 'Saga', '', '{"world":"mine","lore":[]}', 'c', 'u'),
  ('c-plain', 'Other', '', '{"world":"mine","lore":[]}', 'c', 'u');
INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES ('npc', 'n-taken', 0);
)sql");
    const std::string oldNpc =
        R"("name": "Goblin", "data_json": {"v": 1}, "updated_at": "2025-01-01T00:00:01.000Z")";
    // The encounter travels inside data_json but is stored in its own table, so the hub text
    // expected below has no encounters key.
    const std::string oldHub =
        R"("data_json": {"world": "old", "lore": ["x"], "encounters": [{"uuid": "e-old", "name": "Old"}]})";
    const std::string snapshot = R"({
      "npcs": [{"uuid": "n-taken", )" +
                                 oldNpc + R"(}, {"uuid": "n-plain", )" + oldNpc + R"(}],
      "campaigns": [{"uuid": "c-taken", "name": "Saga", )" +
                                 oldHub + R"(},
                    {"uuid": "c-plain", "name": "Other", )" +
                                 oldHub + R"(},
                    {"uuid": "c-gone", "name": "Deleted here", )" +
                                 oldHub + R"(}],
      "campaign_members": [{"campaign_uuid": "c-gone", "display_name": "Ann"},
                           {"campaign_uuid": "c-plain", "display_name": "Bo"}],
      "entity_pins": [{"entity_type": "campaign", "entity_id": "c-gone", "sort_order": 0}]
    })";
    // c-gone has no local row: its delete entry is all that stops the snapshot from bringing it
    // back. h-new is the reverse case, a local row the snapshot does not know. The pins are taken
    // as one list under the uuid all, not pin by pin.
    const std::vector<TakenRow> taken = {
        {QStringLiteral("npc"), QStringLiteral("n-taken"), QStringLiteral("upsert")},
        {QStringLiteral("character"), QStringLiteral("h-new"), QStringLiteral("upsert")},
        {QStringLiteral("campaign"), QStringLiteral("c-taken"), QStringLiteral("upsert")},
        {QStringLiteral("campaign"), QStringLiteral("c-gone"), QStringLiteral("delete")},
        {QStringLiteral("pins"), QStringLiteral("all"), QStringLiteral("upsert")},
    };
    db().applyRemotePull(json::parse(snapshot), taken);
    store.settle();

    EXPECT_EQ(rows("SELECT uuid, data_json FROM npcs ORDER BY uuid"),
              QStringList({"n-plain|{\"v\":1}", "n-taken|{\"v\":2}"}));
    EXPECT_EQ(rows("SELECT uuid FROM characters"), QStringList({"h-new"}));
    // The emptied lore of c-taken stays empty. Filling it from the older snapshot would undo an
    // edit the server has already been sent.
    EXPECT_EQ(rows("SELECT uuid, data_json FROM campaigns ORDER BY uuid"),
              QStringList({"c-plain|{\"world\":\"old\",\"lore\":[\"x\"]}",
                           "c-taken|{\"world\":\"mine\",\"lore\":[]}"}));
    // The snapshot holds e-old under all three campaigns, but it is written only for c-plain,
    // whose hub was replaced.
    EXPECT_EQ(rows("SELECT campaign_uuid, uuid FROM encounters ORDER BY campaign_uuid"),
              QStringList({"c-plain|e-old"}));
    // Members follow their campaign: writing Ann would leave a row pointing at a campaign deleted
    // here.
    EXPECT_EQ(rows("SELECT campaign_uuid, display_name FROM campaign_members"), QStringList({"c-plain|Bo"}));
    EXPECT_EQ(rows("SELECT entity_type, entity_id FROM entity_pins"), QStringList({"npc|n-taken"}));

    // Queued again since it was taken: the rule for rows waiting holds (sections merged).
    exec("UPDATE campaigns SET data_json = '{\"world\":\"mine\",\"lore\":[]}' WHERE uuid = 'c-taken'");
    // c-taken is now both queued and in the taken list, and the queue's rule must win. The two
    // rules differ on an emptied section, which is why the local lore is [] again.
    db().enqueueOutbox(QStringLiteral("campaign"), QStringLiteral("c-taken"));
    db().applyRemotePull(json::parse(snapshot), taken);
    // The local world is kept since it has content, while the empty lore is filled with the
    // server's ["x"]. Under the taken rule alone it would have stayed [].
    EXPECT_EQ(one("SELECT data_json FROM campaigns WHERE uuid = 'c-taken'"),
              QStringLiteral("{\"world\":\"mine\",\"lore\":[\"x\"]}"));
}

// A list missing from the snapshot counts as an empty one, so rows that are not queued are deleted
// rather than left alone.
TEST_F(PullApplyTest, EmptySnapshotKeepsOnlyQueuedRows)
{
    exec(localRows);
    apply("{}");
    EXPECT_EQ(rows("SELECT uuid FROM characters"), QStringList({"c-queued"}));
    EXPECT_EQ(rows("SELECT uuid FROM npcs"), QStringList({"n-queued"}));
    EXPECT_EQ(rows("SELECT uuid FROM calendar_sessions"), QStringList({"s-queued"}));
    // old-contact does have an outbox entry, a favorite, and is removed all the same.
    for (const char* sql : {"SELECT COUNT(*) FROM contacts", "SELECT COUNT(*) FROM entity_pins",
                            "SELECT COUNT(*) FROM campaigns", "SELECT COUNT(*) FROM shared_items"})
        EXPECT_EQ(store.countOf(sql), 0) << sql;
    // Rows go from several tables, yet listeners hear of one change for the whole pull.
    EXPECT_EQ(store.events.take(), 1);
}

// Covers the lists that are replaced outright, with the clean-up each applies to its types,
// positions, times and ids.
TEST_F(PullApplyTest, PinsContactsSharedItemsAndNotifications)
{
    apply(R"({
      "entity_pins": [{"entity_type": " Combat ", "entity_id": "e1"}, {"entity_type": "", "entity_id": "x"},
                      {"entity_type": "calendar_sessions", "entity_id": " s1 "}, {"entity_type": "npc", "entity_id": "n", "sort_order": 9},
                      {"entity_type": "character", "entity_id": "c"}],
      "contacts": [{"uuid": "k1", "is_saved": "true"},
                   {"uuid": "k2", "username": "ann", "campaigns": [{"a": 1}], "shared_in": "text", "shared_out": null}],
      "shared": {"incoming_sheets": [{"uuid": "sh1", "shared_at": "2024-02-01T00:00:00Z", "to": "b\u00e9"}],
                 "outgoing_sheets": [{"uuid": "sh2", "name": "Mine", "updated_at": "2024-02-02T00:00:00Z", "shared_at": "x"}],
                 "joined_campaigns": [{"uuid": "sh3"}], "owned_campaigns": "nope"},
      "notifications": [{"id": 5, "title": "first"}, {"id": 5, "title": "second", "is_read": true},
                        {"id": 0, "title": "zero"}, {"title": "no id"}, {"id": 6.5, "created_at": "2024-01-01T00:00:00Z"}]
    })");
    // A pin without sort_order gets the number of pins accepted before it. The blank type is
    // skipped and uses up no place, so s1 gets 1 although it is third in the list, and c gets 3
    // after e1, s1 and n. Type names are trimmed and mapped to one spelling: Combat becomes
    // encounter, calendar_sessions becomes session.
    EXPECT_EQ(rows("SELECT entity_type, entity_id, sort_order FROM entity_pins ORDER BY id"),
              QStringList({"encounter|e1|0", "session|s1|1", "npc|n|9", "character|c|3"}));
    // data_json has the same three keys in the same order for every contact. Missing or null lists
    // become [], but a value of another type, such as the text in shared_in, is passed through
    // unchanged.
    EXPECT_EQ(rows("SELECT uuid, username, is_saved, data_json FROM contacts ORDER BY uuid"),
              QStringList({"k1|player|1|{\"campaigns\":[],\"shared_out\":[],\"shared_in\":[]}",
                           "k2|ann|0|{\"campaigns\":[{\"a\":1}],\"shared_out\":[],\"shared_in\":\"text\"}"}));
    // The time column comes from updated_at, then shared_at, then the clock: sh2 ignores its
    // unusable shared_at because updated_at is there. meta_json keeps the row as sent, with the
    // escaped letter written as UTF-8. A group that is no list, like owned_campaigns, adds
    // nothing.
    EXPECT_EQ(
        rows("SELECT kind, uuid, name, meta_json, updated_at FROM shared_items ORDER BY id"),
        QStringList({
            QString::fromUtf8("sheet_in|sh1|Shared|{\"uuid\":\"sh1\",\"shared_at\":\"2024-02-01T00:00:00Z\","
                              "\"to\":\"b\xc3\xa9\"}|2024-02-01T00:00:00.000Z"),
            "sheet_out|sh2|Mine|{\"uuid\":\"sh2\",\"name\":\"Mine\",\"updated_at\":\"2024-02-02T00:00:00Z\","
            "\"shared_at\":\"x\"}|2024-02-02T00:00:00.000Z",
            "campaign_joined|sh3|Shared|{\"uuid\":\"sh3\"}|" + now,
        }));
    // Of two rows with id 5 the later wins. Id 0 and a missing id are dropped, and 6.5 is cut to
    // 6.
    EXPECT_EQ(rows("SELECT remote_id, title, is_read, created_at FROM notifications ORDER BY remote_id"),
              QStringList({"5|second|1|" + now, "6||0|2024-01-01T00:00:00.000Z"}));
}

// A whole number sent as anything but a number aborts the whole pull, wherever it sits.
TEST_F(PullApplyTest, BadWholeNumberRollsEverythingBack)
{
    exec(localRows);
    // Delivers and discards whatever the setup announced, so that the zero events expected after
    // each failure can only concern that pull.
    store.settle();
    store.events.take();
    const QStringList before = everything();
    // The bad value sits at different depths: after a valid character, in a pin, in an encounter,
    // in a combatant. The s-queued case shows that the count is checked even on a session whose
    // local version is kept.
    const char* const cases[] = {
        R"({"characters": [{"uuid": "x"}], "calendar_sessions": [{"uuid": "s9", "link_count": "3"}]})",
        R"({"notifications": [{"id": "5"}]})",
        R"({"entity_pins": [{"entity_type": "npc", "entity_id": "n", "sort_order": true}]})",
        R"({"calendar_sessions": [{"uuid": "s-queued", "stars_wishes_count": [1]}]})",
        R"({"campaigns": [{"uuid": "k", "data_json": {"encounters": [{"uuid": "e", "round": "2"}]}}]})",
        R"({"campaigns": [{"uuid": "k", "data_json": {"encounters": [{"uuid": "e", "combatants": [{"name": "a", "hp": {}}]}]}}]})",
    };
    for (const char* snapshot : cases) {
        EXPECT_THROW(db().applyRemotePull(json::parse(std::string_view(snapshot))), pull::PullValueError)
            << snapshot;
        // Lets a pending announcement arrive before the events are counted; without it a wrongly
        // sent event could turn up only in the next round.
        store.settle();
        // The flag has to be cleared on the way out through the exception too, or the store would
        // go on behaving as if a pull were running.
        EXPECT_FALSE(db().applyingRemote());
        EXPECT_EQ(store.events.take(), 0) << snapshot;
        EXPECT_EQ(everything(), before) << snapshot;
    }
    // The store still works afterwards.
    apply(R"({"characters": [{"uuid": "after"}]})");
    EXPECT_EQ(store.events.take(), 1);
    EXPECT_EQ(rows("SELECT uuid FROM characters ORDER BY uuid"), QStringList({"after", "c-queued"}));
}

// Writes made by a pull must not be queued, since they would be sent straight back to the server
// they came from.
TEST_F(PullApplyTest, NothingIsQueuedWhileApplyingAndOneEventAfter)
{
    int hookCalls = 0;
    db().onOutboxChanged = [&] { ++hookCalls; };
    // Starts as true so that the check below also fails if the signal never comes.
    bool flagDuringChange = true;
    // Declared after the flag and so destroyed before it, which ends the connection while the
    // variable the lambda writes to still exists.
    QObject context;
    QObject::connect(&db(), &AppDatabase::changed, &context,
                     [&] { flagDuringChange = db().applyingRemote(); });
    // The same uuid twice in one list: the second row updates the first instead of failing or
    // adding another.
    apply(R"({"characters": [{"uuid": "a"}, {"uuid": "a", "name": "later"}]})");
    EXPECT_EQ(store.events.take(), 1);
    EXPECT_FALSE(flagDuringChange);
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(store.outboxCount(), 0);
    EXPECT_EQ(rows("SELECT uuid, name FROM characters"), QStringList({"a|later"}));
}

// The readers below are strict about type but lenient about range: text and booleans throw, while
// numbers too large are clamped.
TEST(PullValues, WholeNumbersAndFlags)
{
    using pull::wholeNumber;
    EXPECT_EQ(wholeNumber(Json(3.7), "n"), 3);
    EXPECT_EQ(wholeNumber(Json(-3.7), "n"), -3);
    // Converting a double outside the 64-bit range with a plain cast is undefined in C++, so the
    // limits have to be tested before the conversion.
    EXPECT_EQ(wholeNumber(Json(1e300), "n"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(wholeNumber(Json(-1e300), "n"), std::numeric_limits<std::int64_t>::min());
    // The largest unsigned value must not wrap round to -1.
    EXPECT_EQ(wholeNumber(Json(std::uint64_t(18446744073709551615ull)), "n"),
              std::numeric_limits<std::int64_t>::max());
    // Null is no error but no value, which leaves the choice of a default to the caller.
    EXPECT_EQ(wholeNumber(Json(), "n"), std::nullopt);
    EXPECT_THROW(wholeNumber(Json("3"), "n"), pull::PullValueError);
    EXPECT_THROW(wholeNumber(Json(false), "n"), pull::PullValueError);
    for (const char* yes : {"true", "1", "\"1\"", "\"true\"", "1.0"})
        EXPECT_TRUE(pull::flag(json::parse(std::string_view(yes)))) << yes;
    // Text is compared exactly, without trimming or folding case, so " 1" and "TRUE" are not set.
    // Unlike wholeNumber, no type makes it throw.
    for (const char* no : {"false", "0", "2", "\"TRUE\"", "\"yes\"", "null", "[1]", "{}", "\" 1\""})
        EXPECT_FALSE(pull::flag(json::parse(std::string_view(no)))) << no;
}

TEST(PullValues, TimesInTheStoredFormAreKeptOthersRewritten)
{
    // A non-zero microsecond part keeps its six digits, and a real leap day is left alone.
    for (const char* same :
         {"2024-02-29T23:59:59.999Z", "2024-01-01T00:00:00.000123Z", "0001-01-01T00:00:00.000Z"})
        EXPECT_EQ(pull::timestamp(Json(same), now), QString::fromLatin1(same));
    // A well-shaped text is not enough to be kept: 2023 had no 29 February, so the day carries
    // over into March.
    EXPECT_EQ(pull::timestamp(Json("2023-02-29T00:00:00.000Z"), now),
              QStringLiteral("2023-03-01T00:00:00.000Z"));
    // Six digits ending in 000 are shortened to three, so that one instant has one stored
    // spelling.
    EXPECT_EQ(pull::timestamp(Json("2024-01-01T00:00:00.123000Z"), now),
              QStringLiteral("2024-01-01T00:00:00.123Z"));
    // Hour 24 is read as midnight of the following day.
    EXPECT_EQ(pull::timestamp(Json("2024-01-01T24:00:00.000Z"), now),
              QStringLiteral("2024-01-02T00:00:00.000Z"));
}

// Local wall times written by the pull match the program's own writer, across both
// daylight-saving changes of New York.
TEST(PullValues, LocalTimesMatchTheTimestampWriter)
{
    test::ScopedTimeZone zone("America/New_York");
    // One writer serves both changes and the checks after them, so an offset it might hold from an
    // earlier call must not leak into a later time.
    pull::LocalTimeWriter writer;
    // Both windows begin at 23:00 New York time. The clocks change at 07:00 UTC in March and 06:00
    // UTC in November, three hours into each six-hour window.
    for (const char* start : {"2024-03-10T04:00:00.000Z", "2024-11-03T03:00:00.000Z"}) {
        const std::int64_t from = Timestamp::parse(QString::fromLatin1(start))->microsSinceEpoch();
        // Steps of 433 seconds give 50 times per window, spread over differing minutes and seconds
        // on both sides of the change.
        for (std::int64_t step = 0; step < 6 * 3600; step += 7 * 60 + 13) {
            // step % 1000 adds microseconds: none at step 0, 433 at the next. That exercises both
            // the three-digit and the six-digit fraction.
            const Timestamp t = Timestamp::fromUtcMicros(from + step * 1'000'000 + step % 1000);
            const QString utc = t.toIso();
            ASSERT_EQ(pull::localTimestamp(Json(utc.toStdString()), now, writer), t.toLocal().toIso())
                << utc.toStdString();
        }
    }
    // Noon at +02:00 is 10:00 UTC, which is 06:00 in New York in July. The local form carries no Z
    // or offset.
    EXPECT_EQ(pull::localTimestamp(Json("2024-07-01T12:00:00+02:00"), now, writer),
              QStringLiteral("2024-07-01T06:00:00.000"));
    EXPECT_EQ(pull::localTimestamp(Json(" soon "), now, writer), QStringLiteral("soon"));
}

// Covers times that cannot be stored in the usual form, and compact spellings that can.
TEST(PullValues, TimesOutsideTheRepresentableRangeStayAsText)
{
    // Needed for the bare date at the end, which is read as local midnight; the other inputs state
    // their own offset or yield no time.
    test::ScopedTimeZone zone("America/New_York");
    // The text is a well-formed time, but its year is out of range, so it is kept rather than
    // replaced by the fallback.
    EXPECT_EQ(pull::timestamp(Json("+999999-01-01T00:00:00Z"), now),
              QStringLiteral("+999999-01-01T00:00:00Z"));
    EXPECT_EQ(pull::timestamp(Json(" 2024-01-01T00:00:00Z "), now),
              QStringLiteral("2024-01-01T00:00:00.000Z"));
    // The word null sent as text counts as no time, even with spaces around it.
    EXPECT_EQ(pull::optionalTimestamp(Json(" null ")), std::nullopt);
    // The compact form is a date too, whatever its leading digits look like as a year.
    EXPECT_EQ(pull::timestamp(Json("20240301T100000Z"), now), QStringLiteral("2024-03-01T10:00:00.000Z"));
    EXPECT_EQ(pull::timestamp(Json("20240301T100000+0200"), now), QStringLiteral("2024-03-01T08:00:00.000Z"));
    // Midnight in New York in December is 05:00 UTC.
    EXPECT_EQ(pull::optionalTimestamp(Json("19991231")), QStringLiteral("1999-12-31T05:00:00.000Z"));
}

} // namespace
