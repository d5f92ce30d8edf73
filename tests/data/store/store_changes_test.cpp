// Every write announces the tables it wrote, and only the live queries over those tables
// run again. The table below names each write operation with the tables it touches; a
// write added later belongs in it.

#include "data/store/app_database.h"
#include "data/store/app_database_savepoint.h"
#include "data/store/app_database_test_support.h"
#include "data/formats/json_io.h"
#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "support/fake_file_dialogs.h"
#include "support/store_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rurevuru::test {
namespace {

// Every table of the store (the clock is no table).
const std::vector<StoreTable> allTables = {StoreTable::characters,       StoreTable::npcs,
                                           StoreTable::campaigns,        StoreTable::campaignMembers,
                                           StoreTable::calendarSessions, StoreTable::entityPins,
                                           StoreTable::catalogEntries,   StoreTable::catalogFavorites,
                                           StoreTable::encounters,       StoreTable::combatants,
                                           StoreTable::combatLogs,       StoreTable::contacts,
                                           StoreTable::sharedItems,      StoreTable::notifications,
                                           StoreTable::syncOutbox,       StoreTable::appSettings,
                                           StoreTable::localUsers};

// A store with one row of each kind the writes below act on, and one live query per table
// that counts its loader's runs.
struct World
{
    // Declared first and so destroyed last: the live queries at the end of the struct go away
    // before the store they watch and before the counts their loaders write to.
    OpenStore store;
    Character hero;
    Npc npc;
    Campaign campaign;
    CalendarSession session;
    Encounter encounter;
    std::int64_t combatantId = 0;
    Contact contact;
    AppNotification notification;
    std::vector<EntityPin> pins;
    std::map<StoreTable, int> runs;
    std::vector<std::unique_ptr<LiveQuery<int>>> queries;

    // Fills the store, lets the setup's announcements go by, then starts the queries and zeroes
    // the counters. The order matters: whatever ran() reports afterwards comes from the write
    // under test and not from the setup.
    World()
    {
        AppDatabase& db = store.db;
        SheetData sheet;
        hero = db.createCharacter(false, QStringLiteral("Hero"), sheet);
        npc = db.createNpc(QStringLiteral("Guard"), QStringLiteral("{}"));
        campaign = db.createCampaign(QStringLiteral("Saga"), QString());
        db.addMember(campaign.uuid, QStringLiteral("Ann"));
        session = db.createSession(campaign.uuid, std::nullopt, QString(), Timestamp::fromUtcMicros(0),
                                   QStringLiteral("One"));
        encounter = db.createEncounter(QStringLiteral("Fight"), campaign.uuid);
        db.addCombatant(encounter.uuid, QStringLiteral("Orc"), QStringLiteral("monster"), 10, 13, 15, 15);
        // The Orc is the one combatant in the store, so the query needs no condition to find its
        // id.
        combatantId = queryInt(db.ready(), "SELECT id FROM combatants");
        db.pin(QStringLiteral("campaign"), campaign.uuid);
        db.pin(QStringLiteral("character"), hero.uuid);
        // Two pins are needed: reorderPins swaps these records, and the unpin and togglePin cases
        // each act on one of them.
        pins = db.allPins();
        // These rows go in by plain SQL, with keys the cases repeat: unshareSheet names sheet-1
        // and u-1, leaveSharedCampaign names camp-1. If a key changes here, the matching case
        // finds no row to change.
        execSql(db.ready(), "INSERT INTO contacts (uuid, username) VALUES ('k-1', 'kai');"
                            "INSERT INTO shared_items (kind, uuid, name, meta_json, updated_at) VALUES "
                            "('sheet_out', 'sheet-1', 'Sheet', '{\"shared_with_uuid\":\"u-1\"}', 'x'),"
                            "('campaign_joined', 'camp-1', 'Joined', '{}', 'x');"
                            "INSERT INTO notifications (remote_id, title, is_read, created_at) "
                            "VALUES (42, 'Note', 0, 'x')");
        // The contact and the notification below are records filled by hand to match the rows just
        // inserted; only the fields set here carry values.
        contact.uuid = QStringLiteral("k-1");
        contact.username = QStringLiteral("kai");
        // The row id is given by the database at the insert, so it is read back, whereas the
        // remote id 42 is repeated by hand.
        notification.id = queryInt(db.ready(), "SELECT id FROM notifications");
        notification.remoteId = 42;
        // Delivers the setup's announcements while no query exists yet, so none of them can cause
        // a run later.
        store.settle();
        for (StoreTable table : allTables) {
            // The loader keeps a pointer to this World, so a World has to stay where it was built.
            // Watching one table per query is what lets a run be traced back to a single table.
            queries.push_back(db.watch({table}, [this, table] { return ++runs[table]; }));
            queries.back()->start();
        }
        // Starting a query runs its loader once, so by now the counts are no longer zero; without
        // the reset the first ran() would report the whole list of tables.
        runs.clear();
        // Taking the event count empties it, so tests that check the number of events start from
        // zero.
        store.events.take();
    }

    // The tables whose query ran since the last call.
    StoreTables ran()
    {
        // Announcements reach the queries only when the store settles, so this has to come before
        // the counts are read.
        store.settle();
        StoreTables tables;
        // A table is reported once however often its query ran; how many announcements there were
        // is checked separately through store.events.
        for (const auto& [table, count] : runs) {
            if (count > 0)
                tables |= StoreTables{table};
        }
        // Resetting here lets one test call ran() after several writes and see each write by
        // itself.
        runs.clear();
        return tables;
    }
};

// Lists the names in the order of allTables, so equal sets give equal strings and a failed check
// prints readable tables. The clock is not in that list and is left out silently; a test that
// cares about it has to add it.
std::string names(StoreTables tables)
{
    std::string out;
    for (StoreTable table : allTables) {
        // For the set {syncOutbox, characters} this gives the character table's name, a comma,
        // then the outbox's, whatever order the set was written in.
        if (tables.contains(table))
            out += std::string(out.empty() ? "" : ", ") + std::string(tableName(table));
    }
    return out.empty() ? "(none)" : out;
}

// One row of the table below: a label for the failure message, the write to run on a fresh World,
// and the exact set of tables whose queries must run. A table too many fails just as one too few
// does.
struct WriteCase
{
    const char* name;
    std::function<void(World&)> write;
    StoreTables tables;
};

using T = StoreTable;
// For operations that announce a change to the whole store instead of listing tables, so each of
// the World's queries runs.
const StoreTables everything = StoreTables::anything();

// Holds just one character and one homebrew entry. The import is still expected to wake the
// queries of all tables, which shows that its announcement does not depend on what the backup
// contains.
const char* const importedBackup =
    R"({"characters": [{"name": "Copy"}], "homebrew_entries": [{"name": "Brew"}]})";

// Runs the cases one by one and compares the queries that ran with the set given. An empty set
// stands for a write that must wake no query, such as pinning what is already pinned, adding an
// empty list of combatants or updating a session with no value given.
TEST(StoreChanges, EveryWriteRunsTheQueriesOfTheTablesItTouchesAndNoOthers)
{
    const std::vector<WriteCase> cases = {
        // Characters, NPCs, campaigns
        {"createCharacter",
         [](World& w) {
             // createCharacter also writes the name into the sheet it is handed, so the sheet is a
             // named variable and not a temporary.
             SheetData sheet;
             w.store.db.createCharacter(true, "Npc sheet", sheet);
         },
         {T::characters, T::syncOutbox}},
        {"saveCharacter",
         [](World& w) { w.store.db.saveCharacter(w.hero, SheetData()); },
         {T::characters, T::syncOutbox}},
        {"toggleFavorite",
         [](World& w) { w.store.db.toggleFavorite(w.hero); },
         {T::characters, T::syncOutbox}},
        {"archiveCharacter",
         [](World& w) { w.store.db.archiveCharacter(w.hero); },
         {T::characters, T::syncOutbox}},
        {"insertCharacterCopy",
         [](World& w) {
             // The row names only some columns and the rest are left to the store. The times are
             // plain "x", since this case looks at which tables are announced and not at the
             // values.
             w.store.db.insertCharacterCopy(
                 RowMap{{"uuid", "copy"}, {"name", "Copy"}, {"created_at", "x"}, {"updated_at", "x"}});
         },
         {T::characters, T::syncOutbox}},
        {"createNpc", [](World& w) { w.store.db.createNpc("Smith", "{}"); }, {T::npcs, T::syncOutbox}},
        {"saveNpc",
         [](World& w) { w.store.db.saveNpc(w.npc, "{\"a\":1}", QStringLiteral("Captain")); },
         {T::npcs, T::syncOutbox}},
        {"archiveNpc", [](World& w) { w.store.db.archiveNpc(w.npc); }, {T::npcs, T::syncOutbox}},
        {"createCampaign",
         [](World& w) { w.store.db.createCampaign("Other", ""); },
         {T::campaigns, T::syncOutbox}},
        {"saveCampaign",
         [](World& w) { w.store.db.saveCampaign(w.campaign, "{\"x\":1}"); },
         {T::campaigns, T::syncOutbox}},
        {"deleteCampaign",
         [](World& w) { w.store.db.deleteCampaign(w.campaign.uuid); },
         {T::campaigns, T::campaignMembers, T::entityPins, T::syncOutbox}},
        {"addMember", [](World& w) { w.store.db.addMember(w.campaign.uuid, "Bo"); }, {T::campaignMembers}},
        {"insertCampaignCopy",
         [](World& w) {
             // Same shape as the character copy; it may reuse the uuid "copy" because the two
             // cases never share a store.
             w.store.db.insertCampaignCopy(
                 RowMap{{"uuid", "copy"}, {"name", "Copy"}, {"created_at", "x"}, {"updated_at", "x"}});
         },
         {T::campaigns, T::syncOutbox}},
        // Sessions, pins, catalog
        {"createSession",
         [](World& w) {
             // No campaign is given, and the session is still queued in the outbox. That differs
             // from encounters, where the case without a campaign expects no outbox row.
             w.store.db.createSession(std::nullopt, std::nullopt, "", Timestamp::fromUtcMicros(0), "Two");
         },
         {T::calendarSessions, T::syncOutbox}},
        {"updateSession",
         [](World& w) { w.store.db.updateSession(w.session.id, w.session.uuid, true); },
         {T::calendarSessions, T::syncOutbox}},
        {"appendSessionNotes",
         [](World& w) { w.store.db.appendSessionNotes(w.session.uuid, "R1 Go"); },
         {T::calendarSessions, T::syncOutbox}},
        {"updateSessionWithNothingGiven",
         [](World& w) { w.store.db.updateSession(w.session.id, w.session.uuid, std::nullopt); },
         {}},
        {"pin", [](World& w) { w.store.db.pin("npc", w.npc.uuid); }, {T::entityPins, T::syncOutbox}},
        {"pinAgain", [](World& w) { w.store.db.pin("campaign", w.campaign.uuid); }, {}},
        {"unpin",
         [](World& w) { w.store.db.unpin("campaign", w.campaign.uuid); },
         {T::entityPins, T::syncOutbox}},
        {"togglePin",
         [](World& w) { w.store.db.togglePin("character", w.hero.uuid); },
         {T::entityPins, T::syncOutbox}},
        {"reorderPins",
         [](World& w) {
             // Passes the two pins in the reverse of the order allPins() gave, so the call really
             // asks for a different order.
             w.store.db.reorderPins({w.pins[1], w.pins[0]});
         },
         {T::entityPins, T::syncOutbox}},
        {"addHomebrew", [](World& w) { w.store.db.addHomebrew("{}", "item", "Brew"); }, {T::catalogEntries}},
        {"toggleCatalogFavorite",
         [](World& w) { w.store.db.toggleCatalogFavorite("e-1", false); },
         {T::catalogFavorites}},
        // Combat
        {"createEncounter",
         [](World& w) { w.store.db.createEncounter("Ambush", w.campaign.uuid); },
         {T::encounters, T::syncOutbox}},
        {"createEncounterWithoutCampaign",
         [](World& w) { w.store.db.createEncounter("Loose", std::nullopt); },
         {T::encounters}},
        {"updateEncounter",
         [](World& w) { w.store.db.updateEncounter(w.encounter.uuid, {}, 2); },
         {T::encounters, T::syncOutbox}},
        {"setActiveEncounter",
         [](World& w) { w.store.db.setActiveEncounter(w.encounter.uuid); },
         {T::encounters, T::syncOutbox}},
        {"endEncounter",
         [](World& w) { w.store.db.endEncounter(w.encounter.uuid); },
         {T::encounters, T::combatLogs, T::syncOutbox}},
        {"addCombatant",
         [](World& w) { w.store.db.addCombatant(w.encounter.uuid, "Elf", "pc", 12, 14, 9, 9); },
         {T::combatants, T::syncOutbox}},
        {"addCombatantAboveTheTurn",
         [](World& w) {
             // Mid-fight (announces nothing itself): the turn moves along with the roster.
             execSql(w.store.db.ready(), "UPDATE encounters SET is_active = 1, round = 2");
             // The Elf's 18 beats the Orc's 10, so it lands above the current turn and the
             // encounter row has to be written as well. The plain addCombatant case also beats the
             // Orc, with 12, but runs without the UPDATE that makes the fight active, and there
             // the encounters stay untouched.
             w.store.db.addCombatant(w.encounter.uuid, "Elf", "pc", 18, 14, 9, 9);
         },
         {T::combatants, T::encounters, T::syncOutbox}},
        {"addCombatantsAroundTheTurn",
         [](World& w) {
             // Has no WHERE clause because the World holds a single encounter.
             execSql(w.store.db.ready(), "UPDATE encounters SET is_active = 1, round = 2");
             // One newcomer goes above the Orc's 10 and one below it, 18 and 2, in a single call.
             // The expected set is the same as for one combatant added above the turn.
             w.store.db.addCombatants(w.encounter.uuid, {{"Elf", "pc", 18, 14, 9, 9, false, std::nullopt},
                                                         {"Imp", "custom", 2, 11, 4, 4, true, std::nullopt}});
         },
         {T::combatants, T::encounters, T::syncOutbox}},
        {"addNoCombatants", [](World& w) { w.store.db.addCombatants(w.encounter.uuid, {}); }, {}},
        {"updateCombatant",
         [](World& w) {
             // Only the fields that are set count as changes; here that is hp alone.
             AppDatabase::CombatantChanges changes;
             changes.hp = 3;
             w.store.db.updateCombatant(w.combatantId, changes);
         },
         {T::combatants, T::syncOutbox}},
        {"removeCombatant",
         [](World& w) { w.store.db.removeCombatant(w.combatantId); },
         {T::combatants, T::syncOutbox}},
        {"logCombat",
         [](World& w) { w.store.db.logCombat(w.encounter.uuid, "R1 Go"); },
         {T::combatLogs, T::syncOutbox}},
        // Contacts, shares, notifications
        {"removeContact",
         [](World& w) { w.store.db.removeContact(w.contact); },
         {T::contacts, T::syncOutbox}},
        {"toggleContactFavorite",
         [](World& w) { w.store.db.toggleContactFavorite(w.contact); },
         {T::contacts, T::syncOutbox}},
        {"queueAddContact", [](World& w) { w.store.db.queueAddContact("Lee"); }, {T::syncOutbox}},
        {"queueShareSheet",
         [](World& w) { w.store.db.queueShareSheet(w.hero.uuid, "lee", "view"); },
         {T::syncOutbox}},
        {"unshareSheet",
         [](World& w) { w.store.db.unshareSheet("sheet-1", "u-1"); },
         {T::sharedItems, T::syncOutbox}},
        {"leaveSharedCampaign",
         [](World& w) { w.store.db.leaveSharedCampaign("camp-1"); },
         {T::sharedItems, T::syncOutbox}},
        {"markNotificationRead",
         [](World& w) { w.store.db.markNotificationRead(w.notification); },
         {T::notifications, T::syncOutbox}},
        {"deleteNotification",
         [](World& w) { w.store.db.deleteNotification(w.notification); },
         {T::notifications, T::syncOutbox}},
        {"markAllNotificationsRead",
         [](World& w) { w.store.db.markAllNotificationsRead(); },
         {T::notifications, T::syncOutbox}},
        // Outbox and settings
        {"enqueueOutbox", [](World& w) { w.store.db.enqueueOutbox("character", "c-9"); }, {T::syncOutbox}},
        {"clearOutboxRows",
         [](World& w) {
             // The setup has queued rows of its own, so the highest id belongs to a row that
             // exists and there is something to clear.
             w.store.db.clearOutboxRows({queryInt(w.store.db.ready(), "SELECT MAX(id) FROM sync_outbox")});
         },
         {T::syncOutbox}},
        {"setSetting", [](World& w) { w.store.db.setSetting("theme_mode", "light"); }, {}},
        {"removeSetting", [](World& w) { w.store.db.removeSetting("theme_mode"); }, {}},
        {"setSessionUser", [](World& w) { w.store.db.setSessionUser(); }, {T::appSettings}},
        {"logOut", [](World& w) { w.store.db.logOut(); }, {T::appSettings}},
        // Pulls, import, clear
        {"applyCatalogPull",
         [](World& w) {
             // The pull carries one entry and a revision number but no favorites. The expected set
             // still includes the favorites and the app settings, as the pull announces them
             // together with the entries.
             w.store.db.applyCatalogPull(json::parse(std::string_view(
                 R"({"catalog_entries": [{"uuid": "x", "name": "X"}], "catalog_revision": 3})")));
         },
         {T::catalogEntries, T::catalogFavorites, T::appSettings}},
        // The world's own records and its pin list are queued and stay, and so does its seat,
        // added here; what the server no longer lists goes.
        {"applyRemotePull",
         [](World& w) { w.store.db.applyRemotePull(json::parse(std::string_view(R"({"characters": []})"))); },
         {T::contacts, T::sharedItems, T::notifications}},
        {"importJson",
         [](World& w) {
             // JsonIo is built with a set of dialogs, hence the fake; the backup itself is handed
             // over as text.
             FakeFileDialogs dialogs;
             JsonIo(w.store.db, dialogs).importText(QString::fromUtf8(importedBackup));
         },
         everything},
        {"clearAccountData", [](World& w) { w.store.db.clearAccountData(); }, everything},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case: the writes delete, archive and toggle the shared records, so
        // with one World the result would depend on the order of the cases.
        World world;
        c.write(world);
        // ran() settles the store itself, so no case has to do so after its write.
        EXPECT_EQ(names(world.ran()), names(c.tables));
    }
}

// Covers the same two writes in a transaction that commits, in one that is rolled back, and in a
// savepoint that is given up.
TEST(StoreChanges, ATransactionAnnouncesOnceAtCommitAndNothingWhenRolledBack)
{
    // Neither write queues an outbox row, so a commit must announce exactly these two tables, the
    // members and the catalog entries.
    const auto writeTwoTables = [](World& w) {
        w.store.db.addMember(w.campaign.uuid, "Bo");
        w.store.db.addHomebrew("{}", "item", "Brew");
    };
    {
        World w;
        // Opened directly on the connection, so both store calls run inside a transaction they did
        // not start.
        execSql(w.store.db.ready(), "BEGIN");
        writeTwoTables(w);
        // Without settling here an announcement made too early would still be waiting, and the
        // check for zero events would pass for the wrong reason.
        w.store.settle();
        EXPECT_EQ(w.store.events.take(), 0) << "nothing before the commit";
        execSql(w.store.db.ready(), "COMMIT");
        // This has to come before the event count is taken, because ran() is what delivers the
        // announcement. Two writes then show up as two tables but one event.
        EXPECT_EQ(names(w.ran()), names({T::campaignMembers, T::catalogEntries}));
        EXPECT_EQ(w.store.events.take(), 1);
    }
    // The first value is also the SQL that gets executed; the second merely selects the other
    // branch.
    for (const char* rollback : {"ROLLBACK", "savepoint"}) {
        SCOPED_TRACE(rollback);
        World w;
        if (std::string(rollback) == "savepoint") {
            // The store's own all-or-nothing unit, left without being released.
            Savepoint unit(w.store.db.ready(), "unit");
            // The savepoint object ends with the enclosing block, so by the time of the checks
            // below both writes have been undone.
            writeTwoTables(w);
        } else {
            execSql(w.store.db.ready(), "BEGIN");
            writeTwoTables(w);
            // Executes the loop's value itself, which is ROLLBACK in this branch.
            execSql(w.store.db.ready(), rollback);
        }
        EXPECT_EQ(names(w.ran()), "(none)");
        EXPECT_EQ(w.store.events.take(), 0);
        // The next write is announced as itself alone.
        w.store.db.queueAddContact("Lee");
        // Had the tables of the undone writes been kept for later, they would surface in this
        // announcement next to the outbox.
        EXPECT_EQ(names(w.ran()), names({T::syncOutbox}));
    }
}

// The import writes the character first and fails on the NPC, so this shows that the rows and the
// announcement are dropped together.
TEST(StoreChanges, AFailedImportAnnouncesNothing)
{
    World w;
    // The NPC comes after the character has been written.
    execSql(w.store.db.ready(), "CREATE TEMP TRIGGER refuse_npcs BEFORE INSERT ON npcs "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    FakeFileDialogs dialogs;
    const ImportResult result =
        JsonIo(w.store.db, dialogs)
            .importText(QStringLiteral(R"({"characters": [{"name": "A"}], "npcs": [{"name": "B"}]})"));
    // The refusal by the trigger comes back as a failed result and not as an exception, so a
    // caller has to look at the result.
    ASSERT_TRUE(result.failed());
    // Character A had already been inserted when the NPC was refused; a count of zero proves that
    // the import is undone as a whole.
    EXPECT_EQ(queryInt(w.store.db.ready(), "SELECT COUNT(*) FROM characters WHERE name = 'A'"), 0);
    EXPECT_EQ(names(w.ran()), "(none)");
    EXPECT_EQ(w.store.events.take(), 0);
}

// Follows a change from the write, when it is waiting, to the settling that delivers it.
// awaitsDelivery only asks and does not deliver anything.
TEST(StoreChanges, APageCanAskWhetherAChangeToItsTablesIsOnItsWay)
{
    World w;
    AppDatabase& db = w.store.db;
    // The World settled its setup, so nothing is waiting, whichever table is asked about.
    EXPECT_FALSE(db.awaitsDelivery(StoreTables::anything()));
    db.addMember(w.campaign.uuid, "Bo");
    // One table in common is enough: only the members were written, yet asking for members and
    // campaigns together gives true, while campaigns alone give false.
    EXPECT_TRUE(db.awaitsDelivery({T::campaignMembers, T::campaigns}));
    EXPECT_FALSE(db.awaitsDelivery({T::campaigns}));
    w.store.settle();
    EXPECT_FALSE(db.awaitsDelivery({T::campaignMembers}));
    // Called without tables, notify() counts as a change to any of them, so even the campaigns,
    // which this test never wrote, are reported as waiting.
    db.notify();
    EXPECT_TRUE(db.awaitsDelivery({T::campaigns}));
}

// A live query runs again only for the tables it declares, so one missing from its list would
// leave a page showing old data. The queries are never started here; only their declarations are
// read, so ids such as "c" and "e" need not exist.
TEST(StoreChanges, EveryLiveQueryDeclaresWhatItReads)
{
    World w;
    AppDatabase& db = w.store.db;
    // Filled by a lambda because the queries are held by unique_ptr, which an initializer list
    // could not move out of. The World is declared earlier and therefore outlives the queries.
    const std::vector<std::pair<std::unique_ptr<LiveQueryBase>, StoreTables>> cases = [&] {
        std::vector<std::pair<std::unique_ptr<LiveQueryBase>, StoreTables>> list;
        list.emplace_back(db.watchCharacters(), StoreTables{T::characters});
        list.emplace_back(db.watchArchivedCharacters(true), StoreTables{T::characters});
        list.emplace_back(db.watchCharacter("c"), StoreTables{T::characters});
        list.emplace_back(db.watchNpcs(), StoreTables{T::npcs});
        list.emplace_back(db.watchArchivedNpcs(), StoreTables{T::npcs});
        list.emplace_back(db.watchCampaigns(), StoreTables{T::campaigns});
        list.emplace_back(db.watchCampaign("c"), StoreTables{T::campaigns});
        list.emplace_back(db.watchAllMembers(), StoreTables{T::campaignMembers});
        list.emplace_back(db.watchSessions(), StoreTables{T::calendarSessions});
        list.emplace_back(db.watchPins(), StoreTables{T::entityPins});
        list.emplace_back(db.watchCatalog("spell", "fire"), StoreTables{T::catalogEntries});
        list.emplace_back(db.watchCatalogFavorites(), StoreTables{T::catalogFavorites});
        list.emplace_back(db.watchEncounters(), StoreTables{T::encounters});
        list.emplace_back(db.watchCombatants("e"), StoreTables{T::combatants});
        list.emplace_back(db.watchCombatantCounts(), StoreTables{T::combatants});
        list.emplace_back(db.watchCombatLog("e"), StoreTables{T::combatLogs});
        list.emplace_back(db.watchContacts(), StoreTables{T::contacts});
        // A time that does not read falls back to the clock's.
        list.emplace_back(db.watchSharedItems(), StoreTables{T::sharedItems, T::clock});
        list.emplace_back(db.watchNotifications(), StoreTables{T::notifications, T::clock});
        list.emplace_back(db.watchPendingOutboxCount(), StoreTables{T::syncOutbox});
        return list;
    }();
    // names() leaves out the clock, so it is appended by hand on both sides; otherwise a query
    // that forgot to declare the clock would still pass.
    for (const auto& [query, tables] : cases)
        EXPECT_EQ(names(query->tables()) + (query->tables().contains(T::clock) ? " + clock" : ""),
                  names(tables) + (tables.contains(T::clock) ? " + clock" : ""));
}

} // namespace
} // namespace rurevuru::test
