/*
 * Runs the store's outbox, settings and account clear against a store file and checks both the
 * rows left behind and what was announced. A counting fixture listens to the change signal and the
 * outbox hook, so a test can tell a request that did nothing from one that wrote. Change events
 * arrive through the event loop and therefore have to be drained before they are counted. Outbox
 * rows are recognised by id: queuing the same entity again gives a new id, and the push and
 * pull-window tests build on that.
 */
#include "data/store/app_database.h"
#include "data/store/app_database_test_support.h"
#include "data/store/rows_changed_here.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace rurevuru::test {
namespace {

// A store whose change events and hook calls are counted.
struct CountingStore : StoreFixture
{
    // The base fixture is built first, so db already exists when the spy connects to it. The hook
    // captures this, which ties the object to the place where it was built.
    CountingStore() : events(db.get(), &AppDatabase::changed)
    {
        db->onOutboxChanged = [this] { ++hookCalls; };
    }
    // Drains the event loop first, since announced changes are delivered there. The count runs
    // from construction and is not reset, so tests compare it with a total or with a value taken
    // earlier.
    int settledEvents()
    {
        drainEvents();
        return int(events.count());
    }
    QSignalSpy events;
    int hookCalls = 0;
};

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns one. With no rows it hands back an empty map, as front() on an empty vector is
// undefined.
RowMap onlyRow(AppDatabase& db)
{
    const std::vector<RowMap> rows = db.pendingOutbox();
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? RowMap() : rows.front();
}

TEST(Outbox, ALaterRequestReplacesTheRowWhole)
{
    CountingStore s;
    // The spaces around both names are trimmed before storing, which is why the second request
    // below, written without them, hits the same row. With no third argument the op is "upsert".
    s.db->enqueueOutbox(" campaign ", " X ");
    const RowMap first = onlyRow(*s.db);
    EXPECT_EQ(columnOf(first, "entity_type").toText(), "campaign");
    EXPECT_EQ(columnOf(first, "entity_uuid").toText(), "X");
    EXPECT_EQ(columnOf(first, "op").toText(), "upsert");
    EXPECT_EQ(columnOf(first, "queued_at").toText(), "2025-01-01T12:00:00.000Z");

    // 1500 ms on the test clock moves the stamp from 12:00:00.000 to 12:00:01.500, showing that
    // the replacement gets its own queued_at.
    s.clock.advanceMillis(1500);
    s.db->enqueueOutbox("campaign", "X", "delete");
    const RowMap second = onlyRow(*s.db);
    EXPECT_EQ(columnOf(second, "op").toText(), "delete");
    // The id must grow: an update in place would keep the old one, and a push that finished late
    // would then clear the newer request by that id.
    EXPECT_GT(columnOf(second, "id").toInt(), columnOf(first, "id").toInt());
    EXPECT_EQ(columnOf(second, "queued_at").toText(), "2025-01-01T12:00:01.500Z");

    EXPECT_EQ(s.hookCalls, 2);
    EXPECT_EQ(s.settledEvents(), 2);
}

TEST(Outbox, SkippedRequestsTouchNothing)
{
    CountingStore s;
    // A name that is blank after trimming drops the request, whichever of the two it is. Clearing
    // with no ids, or only with ids below 1, does nothing either.
    s.db->enqueueOutbox("character", "   ");
    s.db->enqueueOutbox(" ", "c-1");
    s.db->clearOutboxRows({});
    s.db->clearOutboxRows({0, -4});
    EXPECT_FALSE(QFile::exists(s.filePath())); // the store was not even opened
    EXPECT_EQ(s.hookCalls, 0);
    EXPECT_EQ(s.settledEvents(), 0);

    // While a pull is applied, requests are dropped.
    s.db->ready();
    // The store is opened beforehand, so what is tested here is the flag alone. The zero counts
    // below also show that opening the store announces nothing.
    s.db->setApplyingRemote(true);
    s.db->enqueueOutbox("character", "c-1");
    s.db->setApplyingRemote(false);
    EXPECT_TRUE(s.db->pendingOutbox().empty());
    EXPECT_EQ(s.hookCalls, 0);
    EXPECT_EQ(s.settledEvents(), 0);
}

TEST(Outbox, WithoutAHookRequestsAreStillStored)
{
    StoreFixture f;
    f.db->enqueueOutbox("pins", "all");
    EXPECT_EQ(f.db->pendingOutbox().size(), 1u);
}

TEST(Outbox, PendingRowsComeOldestFirst)
{
    StoreFixture f;
    // "late" is queued first at +2000 ms and "early" second at +1000 ms, so insertion order and
    // time order disagree. The order expected below is that of queued_at, not of id.
    f.clock.advanceMillis(2000);
    f.db->enqueueOutbox("character", "late");
    f.clock.advanceMillis(-1000);
    f.db->enqueueOutbox("character", "early");
    const std::vector<RowMap> rows = f.db->pendingOutbox();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(columnOf(rows[0], "entity_uuid").toText(), "early");
    EXPECT_EQ(columnOf(rows[1], "entity_uuid").toText(), "late");
    // The five columns are id, entity_type, entity_uuid, op and queued_at.
    EXPECT_EQ(rows[0].size(), 5u);
}

TEST(Outbox, ClearingByIdKeepsARowQueuedAgainDuringThePush)
{
    CountingStore s;
    s.db->enqueueOutbox("character", "X");
    s.db->enqueueOutbox("character", "Y");
    // Ids are collected before X is queued again, as a push would do. With ids 1 for X and 2 for
    // Y, the second X becomes 3, so clearing 1 and 2 removes Y and leaves the new X.
    std::vector<std::int64_t> sent;
    for (const RowMap& row : s.db->pendingOutbox())
        sent.push_back(columnOf(row, "id").toInt());
    s.db->enqueueOutbox("character", "X"); // edited again while the push was under way
    const int eventsBefore = s.settledEvents();

    s.db->clearOutboxRows(sent);
    const RowMap left = onlyRow(*s.db);
    EXPECT_EQ(columnOf(left, "entity_uuid").toText(), "X");
    // One clear announces one change, however many ids it was given.
    EXPECT_EQ(s.settledEvents(), eventsBefore + 1);
}

// Writes each row as type:key:op in the order takenSince returns them, so the comparisons below
// check the order as well.
QStringList takenKeys(AppDatabase& db, OutboxTaken::Window window)
{
    QStringList keys;
    for (const TakenRow& row : db.takenSince(window))
        keys << row.entityType + QLatin1Char(':') + row.entityKey + QLatin1Char(':') + row.op;
    return keys;
}

// The rows a push took are kept for each pull window open when they went, and only for as
// long as one of those is open; a row queued again during the push was not taken.
TEST(Outbox, TakenRowsAreKeptForThePullWindowsOpenWhenTheyWent)
{
    CountingStore s;
    AppDatabase& db = *s.db;
    std::vector<std::int64_t> ids;
    // The clock is not advanced here, so the rows share one queued_at, and back() is the row just
    // added only if ties are ordered by id. The string_view makes the comparison with "c" one of
    // text, not of pointers.
    for (const char* key : {"a", "b", "c", "d"}) {
        db.enqueueOutbox("npc", key, key == std::string_view("c") ? "delete" : "upsert");
        ids.push_back(columnOf(db.pendingOutbox().back(), "id").toInt());
    }
    db.clearOutboxRows({ids[0]}); // no pull under way: nothing kept
    const OutboxTaken::Window first = db.openPullWindow();
    EXPECT_EQ(takenKeys(db, first), QStringList());
    db.enqueueOutbox("npc", "d"); // queued again: a new row, which this push does not take
    // ids[3] is the old id of d, which no longer exists, so only b is taken. The second window
    // opens after that and must not see b, while c goes with both windows open and belongs to
    // both.
    db.clearOutboxRows({ids[1], ids[3]});
    const OutboxTaken::Window second = db.openPullWindow();
    db.clearOutboxRows({ids[2]});
    EXPECT_EQ(takenKeys(db, first), QStringList({"npc:b:upsert", "npc:c:delete"}));
    EXPECT_EQ(takenKeys(db, second), QStringList({"npc:c:delete"}));

    // Closing one window drops its own view; the row c stays for the window still open.
    db.closePullWindow(first);
    EXPECT_EQ(takenKeys(db, first), QStringList());
    EXPECT_EQ(takenKeys(db, second), QStringList({"npc:c:delete"}));
    db.closePullWindow(second);
    // The one row left is d under its new id. It is cleared with no window open, so a window
    // opened afterwards starts empty.
    const std::vector<std::int64_t> last = {columnOf(db.pendingOutbox().front(), "id").toInt()};
    db.clearOutboxRows(last);
    EXPECT_EQ(takenKeys(db, db.openPullWindow()), QStringList());
}

TEST(Outbox, ClearingMoreIdsThanOneStatementMayBind)
{
    CountingStore s;
    // The rows are inserted with plain SQL, past the store, so they announce nothing and the
    // single event expected at the end belongs to the clear.
    sqlite3* db = s.db->ready();
    {
        // One transaction around the loop spares a commit for each of the 1200 rows.
        Transaction transaction(db);
        Statement insert(
            db, "INSERT INTO sync_outbox (entity_type, entity_uuid, queued_at) VALUES ('npc', ?, 't')");
        for (int i = 0; i < 1200; ++i) {
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            insert.reset();
            insert.bindAll(QString::number(i)).run();
        }
        transaction.commit();
    }
    std::vector<std::int64_t> ids;
    // SQLite's usual limit is 32766 bound values in one statement, so 40,000 ids have to be split.
    // The rows have ids 1 to 1200; the rest match nothing, which is no error.
    for (std::int64_t id = 1; id <= 40'000; ++id)
        ids.push_back(id);
    s.db->clearOutboxRows(ids);
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM sync_outbox"), 0);
    EXPECT_EQ(s.settledEvents(), 1);
}

TEST(Settings, FallbackOnlyForKeysNeverWritten)
{
    CountingStore s;
    // The fallback is returned for a missing key and is not stored. Once a key is written, its
    // stored value wins over any fallback.
    EXPECT_EQ(s.db->getSetting("email_notifications", "true"), "true");
    EXPECT_EQ(s.db->getSetting("theme_mode"), "");
    s.db->setSetting("email_notifications", "false");
    EXPECT_EQ(s.db->getSetting("email_notifications", "true"), "false");
    s.db->setSetting("theme_color", "");
    EXPECT_EQ(s.db->getSetting("theme_color", "#ff0000"), "");
    s.db->setSetting("theme_color", "#00ff00");
    EXPECT_EQ(s.db->getSetting("theme_color"), "#00ff00");
    // Plain settings are local: writing them raises no change event, calls no hook and queues
    // nothing for the outbox.
    EXPECT_EQ(s.settledEvents(), 0);
    EXPECT_EQ(s.hookCalls, 0);
    EXPECT_TRUE(s.db->pendingOutbox().empty());
}

TEST(Settings, SessionUserAndLogOutAnnounceOneChangeEach)
{
    CountingStore s;
    s.db->setSessionUser();
    // The fallback "unset" would come back if the key were missing, so this shows that
    // setSessionUser wrote it. Unlike setSetting, it also announces a change.
    EXPECT_EQ(s.db->getSetting("session_user_id", "unset"), "");
    EXPECT_EQ(s.settledEvents(), 1);
    s.db->logOut();
    EXPECT_EQ(s.settledEvents(), 2);
}

// Puts at least one row into the tables an account clear empties, plus some it must keep: the
// local user and theme_mode. The plain INSERT into app_settings fails on an existing key, so call
// this once, on a store where neither key is set.
void fillAccountTables(sqlite3* db)
{
    execSql(db, R"sql(
        INSERT INTO characters (uuid, name, created_at, updated_at) VALUES ('c', 'Hero', 't', 't');
        INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES ('character', 'c', 0);
        INSERT INTO campaigns (uuid, name, created_at, updated_at) VALUES ('k', 'Quest', 't', 't');
        INSERT INTO campaign_members (campaign_uuid, display_name) VALUES ('k', 'Ann');
        INSERT INTO npcs (uuid, name, created_at, updated_at) VALUES ('n', 'Bob', 't', 't');
        INSERT INTO calendar_sessions (uuid, title, starts_at) VALUES ('s', 'Session', 't');
        INSERT INTO catalog_entries (uuid, kind, name, is_homebrew) VALUES ('h', 'item', 'Brew', 1);
        INSERT INTO catalog_favorites (catalog_uuid) VALUES ('h');
        INSERT INTO encounters (uuid, name, created_at, updated_at) VALUES ('e', 'Ambush', 't', 't');
        INSERT INTO combatants (uuid, encounter_uuid, name, source_type, sort_order)
            VALUES ('m', 'e', 'Goblin', 'monster', 0);
        INSERT INTO combat_logs (encounter_uuid, at, message) VALUES ('e', 't', 'Round 1');
        INSERT INTO local_users (uuid, email, username, password_hash, created_at)
            VALUES ('u', 'a@b.c', 'ann', 'x', 't');
        INSERT INTO contacts (uuid, username) VALUES ('p', 'carl');
        INSERT INTO shared_items (kind, uuid, name, updated_at) VALUES ('sheet', 'c', 'Hero', 't');
        INSERT INTO notifications (remote_id, created_at) VALUES (7, 't');
        INSERT INTO app_settings (key, value) VALUES ('catalog_revision', 'r42'), ('theme_mode', 'light');
    )sql");
}

TEST(AccountClear, RemovesTheAccountsRowsAndKeepsTheRest)
{
    CountingStore s;
    sqlite3* db = s.db->ready();
    fillAccountTables(db);
    s.db->enqueueOutbox("character", "c");
    const int eventsBefore = s.settledEvents();

    // Fourteen tables are emptied, yet only one change is announced for the whole clear.
    s.db->clearAccountData();
    for (const char* table : {"notifications", "shared_items", "contacts", "combat_logs", "combatants",
                              "encounters", "entity_pins", "campaign_members", "calendar_sessions", "npcs",
                              "campaigns", "characters", "catalog_favorites", "sync_outbox"}) {
        // A table name cannot be bound as a parameter, so it is joined into the text.
        Statement count(db, std::string("SELECT COUNT(*) FROM ") + table);
        ASSERT_TRUE(count.step());
        EXPECT_EQ(count.column(0).toInt(), 0) << table;
    }
    // The 107 entries are those a new store is seeded with; the homebrew entry 'h' is gone.
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM catalog_entries"), 107);
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM catalog_entries WHERE is_homebrew = 1"), 0);
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM local_users"), 1);
    // The key is still there after the clear, otherwise "unset" would be returned.
    EXPECT_EQ(s.db->getSetting("catalog_revision", "unset"), "");
    EXPECT_EQ(s.db->getSetting("theme_mode"), "light");
    EXPECT_EQ(s.settledEvents(), eventsBefore + 1);
}

TEST(AccountClear, AFailureInsideLeavesEverythingAsItWas)
{
    CountingStore s;
    sqlite3* db = s.db->ready();
    fillAccountTables(db);
    execSql(db, "DROP TABLE campaigns"); // the clear fails half-way
    const int eventsBefore = s.settledEvents();

    // The clear must be one transaction: rows of other tables and the setting are all still there
    // after the throw, and no change is announced.
    EXPECT_THROW(s.db->clearAccountData(), DatabaseError);
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM notifications"), 1);
    EXPECT_EQ(queryInt(db, "SELECT COUNT(*) FROM npcs"), 1);
    EXPECT_EQ(s.db->getSetting("catalog_revision"), "r42");
    EXPECT_EQ(s.settledEvents(), eventsBefore);
}

// A clear retires the store's data identifier only when a backup was given one since the
// last clear, so clears alone neither grow the list of retired ones nor rewrite it; it keeps
// the latest 200.
TEST(AccountClear, RetiresOnlyTheDataIdentifiersBackupsWereGiven)
{
    CountingStore s;
    AppDatabase& db = *s.db;
    // No identifier was asked for yet, so these clears have nothing to retire and do not write the
    // setting either.
    for (int i = 0; i < 5; ++i)
        db.clearAccountData();
    EXPECT_TRUE(rows_changed_here::retiredDataIds(db).empty());
    EXPECT_EQ(db.getSetting("account_data_cleared", "untouched"), "untouched");

    const QString backedUp = rows_changed_here::dataId(db);
    // Asking twice between clears gives the same identifier; the first call creates it.
    // currentDataId only looks, which is why it can be empty below while dataId then makes a new
    // one.
    EXPECT_EQ(rows_changed_here::dataId(db), backedUp);
    db.enqueueOutbox("character", "c");
    db.clearAccountData();
    db.clearAccountData();
    const std::map<QString, bool> retired = rows_changed_here::retiredDataIds(db);
    EXPECT_EQ(retired, (std::map<QString, bool>{{backedUp, true}}));
    EXPECT_TRUE(rows_changed_here::currentDataId(db).isEmpty());
    EXPECT_NE(rows_changed_here::dataId(db), backedUp);

    QString last;
    // The first round gets the identifier created just above. With the earlier one, 211 are
    // retired in all, so the limit of 200 drops the 11 oldest, backedUp among them.
    for (int i = 0; i < 210; ++i) {
        last = rows_changed_here::dataId(db);
        db.clearAccountData();
    }
    const std::map<QString, bool> latest = rows_changed_here::retiredDataIds(db);
    EXPECT_EQ(latest.size(), 200u);
    EXPECT_EQ(latest.count(last), 1u);
    EXPECT_EQ(latest.count(backedUp), 0u);
}

} // namespace
} // namespace rurevuru::test
