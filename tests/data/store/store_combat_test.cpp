/*
 * Drives the encounter, combatant and combat log calls of AppDatabase against a store opened for
 * the test, and checks what they leave behind: stored columns, list order, rows queued in
 * sync_outbox and the number of change events. Event counts follow a fixed order of calls: setup,
 * settle, take to drop the setup's events, then the write, settle and take again. Skipping the
 * first take would add the setup's events to the tested count. Helpers at the top read single
 * values through SQL, beside the database's own read calls, so stored text can be compared
 * exactly.
 */
#include "data/store/app_database.h"

#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace rurevuru;
using rurevuru::test::currentOf;
using rurevuru::test::OpenStore;
using rurevuru::test::outboxRows;

namespace {

QString textOf(AppDatabase& db, std::string_view sql, const QString& key)
{
    Statement statement(db.ready(), sql);
    statement.bindAll(key);
    return statement.step() ? statement.column(0).textForm() : QStringLiteral("<none>");
}

// Looks the row up by name alone, across all encounters, so a test must keep the name it asks for
// unique. Gives -1 when nobody has that name.
std::int64_t combatantId(AppDatabase& db, const QString& name)
{
    Statement statement(db.ready(), "SELECT id FROM combatants WHERE name = ?");
    statement.bindAll(name);
    return statement.step() ? statement.column(0).toInt() : -1;
}

template <typename T> std::vector<std::string> combatNamesOf(const std::vector<T>& records)
{
    std::vector<std::string> names;
    for (const T& record : records)
        names.push_back(record.name.toStdString());
    return names;
}

// Two campaigns with one encounter each; the first encounter is active and has a combatant.
struct Table
{
    Campaign c1;
    Campaign c2;
    Encounter e1;
    Encounter e2;
    // Belongs to no campaign, so writes to it must queue nothing.
    Encounter loose;
    // Row id of the combatant in e1, read back by name once it has been added.
    std::int64_t fighter = 0;
};

// Builds the shared starting state and then wipes its traces, so a case sees just its own outbox
// rows and events. The encounters are copies taken at creation: t.e1 is not refreshed after it is
// made active, so use its uuid and not its other fields.
Table setUpTable(OpenStore& store)
{
    Table t{store.db.createCampaign("One", ""), store.db.createCampaign("Two", ""), {}, {}, {}, 0};
    t.e1 = store.db.createEncounter("Ambush", t.c1.uuid);
    t.e2 = store.db.createEncounter("Bridge", t.c2.uuid);
    t.loose = store.db.createEncounter("Practice", std::nullopt);
    store.db.setActiveEncounter(t.e1.uuid);
    store.db.addCombatant(t.e1.uuid, "Fighter", "character", 12, 16, 20, 20);
    t.fighter = combatantId(store.db, "Fighter");
    execSql(store.db.ready(), "DELETE FROM sync_outbox");
    // Settle has to come before take: events of the setup still waiting would otherwise arrive
    // later and be counted for the tested write.
    store.settle();
    store.events.take();
    return t;
}

struct CombatWrite
{
    const char* name;
    std::function<void(OpenStore&, const Table&)> write;
    // Total events once the store has settled, including those caused by queueing a campaign. It
    // does not follow from the number of outbox rows: making the active encounter active again
    // expects 3 events but one row.
    int events;
    // "%1" and "%2" stand for the two campaigns.
    std::vector<std::string> outbox;
};

// Fills in the uuids, which are known only after setUpTable has run. With c2's uuid "abc",
// "campaign/%2/upsert" becomes "campaign/abc/upsert". Just the first occurrence of each mark in a
// row is replaced.
std::vector<std::string> expand(const std::vector<std::string>& rows, const Table& t)
{
    std::vector<std::string> out;
    // Taken by value because the row is edited in place while the case's own text stays as it is.
    for (std::string row : rows) {
        for (const auto& [mark, value] : {std::pair{"%1", t.c1.uuid}, std::pair{"%2", t.c2.uuid}}) {
            const auto at = row.find(mark);
            if (at != std::string::npos)
                row.replace(at, 2, value.toStdString());
        }
        out.push_back(row);
    }
    return out;
}

// Sets hp and leaves the other optional changes unset, which updateCombatant takes as "keep the
// stored value".
AppDatabase::CombatantChanges hpChange(std::int64_t hp)
{
    AppDatabase::CombatantChanges changes;
    changes.hp = hp;
    return changes;
}

} // namespace

TEST(StoreCombat, EveryWriteQueuesItsCampaignWithItsEvents)
{
    // Rows are compared in order, so a switch from e1 to e2 must queue the newly active campaign
    // before the one it leaves. Blank and unknown campaign uuids queue nothing, while a padded one
    // still reaches its campaign. Updating a row that does not exist still expects one event.
    const std::vector<CombatWrite> cases = {
        {"createEncounterWithoutCampaign",
         [](OpenStore& s, const Table&) { s.db.createEncounter("X", {}); },
         1,
         {}},
        {"createEncounterBlankCampaign",
         [](OpenStore& s, const Table&) { s.db.createEncounter("X", "  "); },
         1,
         {}},
        {"createEncounterPaddedCampaign",
         [](OpenStore& s, const Table& t) { s.db.createEncounter("X", " " + t.c2.uuid + " "); },
         2,
         {"campaign/%2/upsert"}},
        {"createEncounterUnknownCampaign",
         [](OpenStore& s, const Table&) { s.db.createEncounter("X", "nowhere"); },
         1,
         {}},
        {"updateEncounter",
         [](OpenStore& s, const Table& t) { s.db.updateEncounter(t.e2.uuid, {}, 3, 1); },
         2,
         {"campaign/%2/upsert"}},
        {"updateEncounterWithoutCampaign",
         [](OpenStore& s, const Table& t) { s.db.updateEncounter(t.loose.uuid, {}, 2); },
         1,
         {}},
        {"updateMissingEncounter",
         [](OpenStore& s, const Table&) { s.db.updateEncounter("missing", true); },
         1,
         {}},
        {"setActiveEncounterSwitchesCampaign",
         [](OpenStore& s, const Table& t) { s.db.setActiveEncounter(t.e2.uuid); },
         3,
         {"campaign/%2/upsert", "campaign/%1/upsert"}},
        {"setActiveEncounterAlreadyActive",
         [](OpenStore& s, const Table& t) { s.db.setActiveEncounter(t.e1.uuid); },
         3,
         {"campaign/%1/upsert"}},
        {"setActiveEncounterWithoutCampaign",
         [](OpenStore& s, const Table& t) { s.db.setActiveEncounter(t.loose.uuid); },
         2,
         {"campaign/%1/upsert"}},
        {"endEncounter",
         [](OpenStore& s, const Table& t) { s.db.endEncounter(t.e1.uuid); },
         4,
         {"campaign/%1/upsert"}},
        {"addCombatant",
         [](OpenStore& s, const Table& t) { s.db.addCombatant(t.e2.uuid, "Orc", "monster", 8, 13, 15, 15); },
         2,
         {"campaign/%2/upsert"}},
        {"updateCombatant",
         [](OpenStore& s, const Table& t) { s.db.updateCombatant(t.fighter, hpChange(7)); },
         2,
         {"campaign/%1/upsert"}},
        {"updateMissingCombatant",
         [](OpenStore& s, const Table&) { s.db.updateCombatant(9999, hpChange(7)); },
         1,
         {}},
        // A live encounter's roster and its turn change in one step: one event for both.
        {"removeCombatant",
         [](OpenStore& s, const Table& t) { s.db.removeCombatant(t.fighter); },
         1,
         {"campaign/%1/upsert"}},
        {"logCombat",
         [](OpenStore& s, const Table& t) { s.db.logCombat(t.e2.uuid, "R1 Orc attacks"); },
         2,
         {"campaign/%2/upsert"}},
        {"logCombatWithoutCampaign",
         [](OpenStore& s, const Table& t) { s.db.logCombat(t.loose.uuid, "R1 x"); },
         1,
         {}},
    };

    for (const CombatWrite& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps one write's rows, events and active encounter out of the
        // next.
        OpenStore store;
        const Table table = setUpTable(store);

        c.write(store, table);
        store.settle();

        EXPECT_EQ(store.events.take(), c.events);
        EXPECT_EQ(outboxRows(store.db), expand(c.outbox, table));
    }
}

TEST(StoreCombat, ADeletedCampaignKeepsItsQueuedDelete)
{
    OpenStore store;
    auto& db = store.db;
    const Campaign gone = db.createCampaign("Gone", "");
    const Campaign kept = db.createCampaign("Kept", "");
    const Encounter stale = db.createEncounter("Left behind", gone.uuid);
    const Encounter other = db.createEncounter("Elsewhere", kept.uuid);
    db.addCombatant(stale.uuid, "Ghoul", "monster", 5, 12, 22, 22);
    // Read before the campaign is deleted, so the later writes have the id whatever the delete
    // does to the row.
    const std::int64_t ghoul = combatantId(db, "Ghoul");
    db.setActiveEncounter(stale.uuid);
    db.deleteCampaign(gone.uuid);
    // Leaves just the queued delete of the campaign. The writes below must neither replace it nor
    // add an upsert beside it.
    execSql(db.ready(), "DELETE FROM sync_outbox WHERE op <> 'delete'");
    store.settle();
    store.events.take();

    // Seven writes follow. By the counts in the cases above, the first five give one event each,
    // the switch gives one and ending gives two, for the update and its log line: 5 + 1 + 2 = 8.
    db.updateEncounter(stale.uuid, {}, 2);
    db.updateCombatant(ghoul, hpChange(10));
    db.logCombat(stale.uuid, "R2 Ghoul bites");
    db.addCombatant(stale.uuid, "Ghast", "monster", 4, 13, 36, 36);
    db.removeCombatant(ghoul);
    // Switching away from the stale active encounter must not revive its campaign either.
    db.setActiveEncounter(other.uuid);
    db.endEncounter(stale.uuid);
    store.settle();

    // Eight change events of the writes themselves; only the live campaign is queued (one more).
    EXPECT_EQ(store.events.take(), 9);
    const std::vector<std::string> expected = {"campaign/" + gone.uuid.toStdString() + "/delete",
                                               "campaign/" + kept.uuid.toStdString() + "/upsert"};
    EXPECT_EQ(outboxRows(db), expected);
}

TEST(StoreCombat, EncounterLifecycleKeepsOneActiveAndStampsLocalTime)
{
    OpenStore store;
    auto& db = store.db;
    const Encounter first = db.createEncounter("First", std::nullopt);
    EXPECT_EQ(first.name, "First");
    EXPECT_FALSE(first.campaignUuid.has_value());
    EXPECT_FALSE(first.isActive);
    EXPECT_EQ(first.round, 1);
    EXPECT_EQ(first.turnIndex, 0);
    const QString createdText = textOf(db, "SELECT created_at FROM encounters WHERE uuid = ?", first.uuid);
    EXPECT_EQ(createdText, store.clock.localNow().toIso());
    // Times written here are local and carry no "Z", unlike the UTC text of pulled rows.
    EXPECT_FALSE(createdText.endsWith('Z'));

    const Encounter second = db.createEncounter("Second", std::nullopt);
    // Forces both encounters active behind the API's back, so the switch has to clear whatever
    // else is active and not just one remembered encounter.
    execSql(db.ready(), "UPDATE encounters SET is_active = 1");
    // Moves the clock on so that a fresh stamp differs from the creation time. Without it, the
    // check that the first encounter's time is left alone would pass even if it were stamped
    // again.
    store.clock.advanceMillis(5000);
    const QString before = textOf(db, "SELECT updated_at FROM encounters WHERE uuid = ?", first.uuid);
    db.setActiveEncounter(second.uuid);

    EXPECT_EQ(textOf(db, "SELECT is_active FROM encounters WHERE uuid = ?", first.uuid), "0");
    EXPECT_EQ(textOf(db, "SELECT is_active FROM encounters WHERE uuid = ?", second.uuid), "1");
    // Switching off the others leaves their time alone; the chosen one is stamped now.
    EXPECT_EQ(textOf(db, "SELECT updated_at FROM encounters WHERE uuid = ?", first.uuid), before);
    EXPECT_EQ(textOf(db, "SELECT updated_at FROM encounters WHERE uuid = ?", second.uuid),
              store.clock.localNow().toIso());

    // The empty active flag and the omitted turn index must keep their stored values, so "4/0/1"
    // reads as round 4, turn 0, still active.
    db.updateEncounter(second.uuid, std::nullopt, 4);
    EXPECT_EQ(textOf(db,
                     "SELECT round || '/' || turn_index || '/' || is_active FROM encounters WHERE uuid = ?",
                     second.uuid),
              "4/0/1");

    // Logged before the end without moving the clock, so the two lines share a time and their
    // order rests on insertion.
    db.logCombat(second.uuid, "R4 Troll regenerates");
    db.endEncounter(second.uuid);
    EXPECT_EQ(textOf(db, "SELECT is_active FROM encounters WHERE uuid = ?", second.uuid), "0");
    const auto log = currentOf(store, db.watchCombatLog(second.uuid));
    // Stops the test here on a wrong size, because the next lines index into the list.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].message, "R4 Troll regenerates");
    EXPECT_EQ(log[1].message, "Encounter ended");
    const QString at =
        textOf(db, "SELECT at FROM combat_logs WHERE message = ?", QStringLiteral("Encounter ended"));
    EXPECT_EQ(at, store.clock.localNow().toIso());
}

TEST(StoreCombat, CombatantsStartCleanAndChangeOnlyTheGivenColumns)
{
    OpenStore store;
    auto& db = store.db;
    const Encounter fight = db.createEncounter("Fight", std::nullopt);
    // The numbers are initiative 17, armour class 15, hp 9 and maximum hp 27, followed by the
    // hidden flag and the source uuid.
    db.addCombatant(fight.uuid, "Rogue", "character", 17, 15, 9, 27, true, QStringLiteral("char-1"));
    const std::int64_t rogue = combatantId(db, "Rogue");

    auto roster = currentOf(store, db.watchCombatants(fight.uuid));
    ASSERT_EQ(roster.size(), 1u);
    EXPECT_EQ(roster[0].conditions, "[]");
    EXPECT_EQ(roster[0].deathSavesSuccess, 0);
    EXPECT_EQ(roster[0].deathSavesFail, 0);
    EXPECT_TRUE(roster[0].isHidden);
    EXPECT_EQ(roster[0].sourceUuid, QStringLiteral("char-1"));
    EXPECT_EQ(textOf(db, "SELECT sort_order FROM combatants WHERE name = ?", QStringLiteral("Rogue")), "0");

    // Zero and false are real values here, not "unset": hp must drop from 9 to 0 and the hidden
    // flag must be cleared.
    AppDatabase::CombatantChanges downed = hpChange(0);
    downed.isHidden = false;
    downed.deathSavesFail = 2;
    downed.conditions = QStringLiteral("[\"unconscious\"]");
    db.updateCombatant(rogue, downed);
    roster = currentOf(store, db.watchCombatants(fight.uuid));
    EXPECT_EQ(roster[0].name, "Rogue");
    // Initiative, armour class and maximum hp were not among the changes, so they must still hold
    // what addCombatant stored.
    EXPECT_EQ(roster[0].initiative, 17);
    EXPECT_EQ(roster[0].ac, 15);
    EXPECT_EQ(roster[0].hp, 0);
    EXPECT_EQ(roster[0].maxHp, 27);
    EXPECT_FALSE(roster[0].isHidden);
    EXPECT_EQ(roster[0].deathSavesSuccess, 0);
    EXPECT_EQ(roster[0].deathSavesFail, 2);
    EXPECT_EQ(roster[0].conditions, "[\"unconscious\"]");

    // An update without any change fails before it writes, notifies or queues.
    store.settle();
    store.events.take();
    const auto outboxBefore = store.outboxCount();
    EXPECT_THROW(db.updateCombatant(rogue, AppDatabase::CombatantChanges()), DatabaseError);
    store.settle();
    EXPECT_EQ(store.events.take(), 0);
    EXPECT_EQ(store.outboxCount(), outboxBefore);
}

TEST(StoreCombat, ListsAreOrderedAsTheTrackerShowsThem)
{
    OpenStore store;
    auto& db = store.db;
    const Encounter old = db.createEncounter("Old", std::nullopt);
    store.clock.advanceMillis(1000);
    const Encounter recent = db.createEncounter("Recent", std::nullopt);
    store.clock.advanceMillis(1000);
    db.createEncounter("Newest", std::nullopt);
    // A pulled row carries UTC text; the order compares the texts as stored.
    execSql(db.ready(),
            "INSERT INTO encounters (uuid, name, is_active, round, turn_index, created_at, updated_at) "
            "VALUES ('pulled', 'Pulled', 0, 1, 0, '2025-01-01T00:00:00.000Z', "
            "'2025-01-01T00:00:00.000Z')");
    // Puts Old just before the pulled row's text, so it must come last. The combatants and log
    // lines added below must not stamp their encounter's updated_at, or Old and Recent would move
    // up.
    execSql(db.ready(), "UPDATE encounters SET updated_at = '2024-12-31T23:59:59.999' WHERE name = 'Old'");

    // Added in an order that matches neither initiative nor name. Initiatives 3, 10, 19, 10 must
    // read back as Fast, Tie A, Tie B, Slow, with the tie keeping the order of adding.
    for (const char* name : {"Slow", "Tie A", "Fast", "Tie B"}) {
        const std::map<std::string, int> initiative = {
            {"Slow", 3}, {"Tie A", 10}, {"Fast", 19}, {"Tie B", 10}};
        db.addCombatant(recent.uuid, name, "monster", initiative.at(name), 12, 5, 5);
    }
    // With initiative 30 this one would lead Recent's list if the query did not filter by
    // encounter.
    db.addCombatant(old.uuid, "Elsewhere", "monster", 30, 12, 5, 5);
    db.logCombat(recent.uuid, "R1 first");
    db.logCombat(recent.uuid, "R1 same millisecond");
    store.clock.advanceMillis(1);
    db.logCombat(recent.uuid, "R2 later");
    db.logCombat(old.uuid, "R1 other encounter");
    // The line inserted last gets the earliest time, so it must come first. Sorting by insertion
    // alone would leave it at the end.
    execSql(db.ready(), "UPDATE combat_logs SET at = '2000-01-01T00:00:00.000' WHERE message = 'R2 later'");

    struct OrderCase
    {
        const char* name;
        // Called in the loop below, after all the rows above are in place.
        std::function<std::vector<std::string>()> read;
        std::vector<std::string> expected;
    };
    const std::vector<OrderCase> cases = {
        {"encounters by updated_at text, newest first",
         [&] { return combatNamesOf(currentOf(store, db.watchEncounters())); },
         {"Newest", "Recent", "Pulled", "Old"}},
        {"combatants by initiative, ties in stored order",
         [&] { return combatNamesOf(currentOf(store, db.watchCombatants(recent.uuid))); },
         {"Fast", "Tie A", "Tie B", "Slow"}},
        {"a plain read of combatants keeps the live order",
         [&] { return combatNamesOf(db.combatantsOf(recent.uuid)); },
         {"Fast", "Tie A", "Tie B", "Slow"}},
        {"an encounter read by uuid, a pulled one too, and none for an unknown uuid",
         [&] {
             std::vector<Encounter> found;
             for (const QString& uuid : {recent.uuid, QStringLiteral("pulled"), QStringLiteral("missing")}) {
                 // An unknown uuid gives an empty optional, not an error, so three lookups yield
                 // two names.
                 if (const std::optional<Encounter> encounter = db.encounterByUuid(uuid))
                     found.push_back(*encounter);
             }
             return combatNamesOf(found);
         },
         {"Recent", "Pulled"}},
        {"log by time text, then insertion",
         [&] {
             std::vector<std::string> lines;
             for (const CombatLog& line : currentOf(store, db.watchCombatLog(recent.uuid)))
                 lines.push_back(line.message.toStdString());
             return lines;
         },
         {"R2 later", "R1 first", "R1 same millisecond"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.expected);
    }

    const auto counts = currentOf(store, db.watchCombatantCounts());
    // Newest and Pulled have no combatants and must be absent from the map, not listed with a
    // zero.
    const std::map<QString, std::int64_t> expectedCounts = {{recent.uuid, 4}, {old.uuid, 1}};
    EXPECT_EQ(counts, expectedCounts);
}

TEST(StoreCombat, ALiveListRunsOncePerEvent)
{
    OpenStore store;
    const Campaign saga = store.db.createCampaign("Saga", "");
    const Encounter fight = store.db.createEncounter("Fight", saga.uuid);
    auto query = store.db.watchCombatLog(fight.uuid);
    query->start();
    store.settle();
    // Starting the query accounts for the first run, the baseline for the count after the write.
    EXPECT_EQ(query->resultCount(), 1);

    // The log line, then the campaign's outbox row: only the first is the log's.
    store.db.logCombat(fight.uuid, "R1 Go");
    store.settle();
    // The write raises two events, as in the logCombat case, yet the count goes from 1 to 2 and
    // not to 3. A rerun on the outbox event would show up here.
    EXPECT_EQ(query->resultCount(), 2);
    EXPECT_EQ(query->result().size(), 1u);
}
