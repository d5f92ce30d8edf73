/*
 * Runs AppDatabase's session, pin and catalogue calls against a store that OpenStore opens anew
 * for each test or table case, and reads the outcome back in three ways: through watches, through
 * the outbox, and through SQL on the connection from ready(). Change events are counted in
 * store.events, so a test settles the store before it takes the count, and empties count and
 * outbox after its set-up when it measures a single write. The rules covered are which writes
 * queue a sync key, how lists are ordered, how a session list read ahead in pieces stays current,
 * and what a refused write leaves behind.
 */
#include "data/store/app_database.h"

#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace rurevuru;
using rurevuru::test::OpenStore;
using rurevuru::test::outboxRows;

namespace {

// A QDateTime built without a zone is local time, and the store writes such a time without a
// suffix: localTime(19) becomes "2025-03-01T19:00:00.000".
Timestamp localTime(int hour)
{
    return Timestamp::fromDateTime(QDateTime(QDate(2025, 3, 1), QTime(hour, 0)));
}

// Goes through milliseconds since the epoch, times 1000 for microseconds, so the Timestamp is a
// UTC one and is stored with a trailing "Z". The same hour from localTime gives a different text.
Timestamp utcTime(int hour)
{
    return Timestamp::fromUtcMicros(
        QDateTime(QDate(2025, 3, 1), QTime(hour, 0), QTimeZone::utc()).toMSecsSinceEpoch() * 1000);
}

// Leaves campaign, end and notes unset or blank. Without a uuid the store picks one, which the
// returned record carries.
CalendarSession makeSession(OpenStore& store, const Timestamp& start, const QString& title = "Session",
                            const std::optional<QString>& uuid = std::nullopt)
{
    return store.db.createSession(std::nullopt, std::nullopt, "", start, title, {}, {}, {}, uuid);
}

// Opens a new watch on each call, so it shows the pins as stored now, in list order. A pin of npc
// "a" with order 0 reads "npc:a@0".
std::vector<std::string> pinList(AppDatabase& db)
{
    auto pins = db.watchPins();
    pins->start();
    std::vector<std::string> out;
    for (const EntityPin& pin : pins->result())
        out.push_back(pin.entityType.toStdString() + ":" + pin.entityId.toStdString() + "@" +
                      std::to_string(pin.sortOrder));
    return out;
}

using Rows = std::vector<std::string>;

// One row of the table below: a single write and what it must leave behind once the store has
// settled.
struct SessionWrite
{
    const char* name;
    // Given the existing session (uuid "s-1"), does one write.
    std::function<void(OpenStore&, const CalendarSession&)> write;
    // In these cases a changed table gives one event and a queued key gives one more: pin gives 2,
    // addHomebrew, which queues nothing, gives 1. Updating the absent row 999 without a uuid still
    // gives the table's event, but there is no uuid to queue under.
    int events;
    // Keys read as entity type, identifier and operation, joined by slashes. Pins share the one
    // key "pins/all/upsert", whichever pin changed.
    Rows outbox;
};

// A call that changes nothing must be silent as well: a pin that already exists, a blank type or
// identifier, or an update with no field given leaves both the event count and the outbox at zero.
TEST(StoreSessions, EveryWriteGivesItsEventsAndOutboxKey)
{
    // Only the first field, the notes, is set. The empty optionals mean "leave this column alone",
    // not "clear it".
    const AppDatabase::SessionChanges someNotes{QStringLiteral("n"), {}, {}, {}, {}, {}};
    const std::vector<SessionWrite> cases = {
        {"createSession",
         [](OpenStore& s, const CalendarSession&) { makeSession(s, localTime(9), "T", "s-2"); },
         2,
         {"calendar_session/s-2/upsert"}},
        {"updateSessionByUuid",
         [&](OpenStore& s, const CalendarSession& e) {
             s.db.updateSession(e.id, e.uuid, std::nullopt, someNotes);
         },
         2,
         {"calendar_session/s-1/upsert"}},
        {"updateSessionPromptOnly",
         [](OpenStore& s, const CalendarSession& e) { s.db.updateSession(e.id, e.uuid, true); },
         2,
         {"calendar_session/s-1/upsert"}},
        {"updateSessionNothingGiven",
         [](OpenStore& s, const CalendarSession& e) { s.db.updateSession(e.id, e.uuid, std::nullopt); },
         0,
         {}},
        {"updateSessionBlankUuid",
         [&](OpenStore& s, const CalendarSession& e) {
             // A uuid of blanks counts as none given: the row is found by its id, and the key is
             // queued under the row's own uuid, "s-1".
             s.db.updateSession(e.id, "  ", std::nullopt, someNotes);
         },
         2,
         {"calendar_session/s-1/upsert"}},
        {"updateSessionNoRowNoUuid",
         [&](OpenStore& s, const CalendarSession&) { s.db.updateSession(999, "", std::nullopt, someNotes); },
         1,
         {}},
        {"pin",
         [](OpenStore& s, const CalendarSession&) { s.db.pin("character", "c-1"); },
         2,
         {"pins/all/upsert"}},
        {"pinAgain", [](OpenStore& s, const CalendarSession&) { s.db.pin(" Campaign ", "p-1"); }, 0, {}},
        {"pinBlankId", [](OpenStore& s, const CalendarSession&) { s.db.pin("npc", "  "); }, 0, {}},
        {"pinBlankType", [](OpenStore& s, const CalendarSession&) { s.db.pin(" ", "x"); }, 0, {}},
        {"unpin",
         [](OpenStore& s, const CalendarSession&) { s.db.unpin("campaign", "p-1"); },
         2,
         {"pins/all/upsert"}},
        // Deleting a record unpins it whether or not it was pinned: no pin, no change.
        {"unpinNothing", [](OpenStore& s, const CalendarSession&) { s.db.unpin("npc", "none"); }, 0, {}},
        {"deleteCampaignNotPinned",
         [](OpenStore& s, const CalendarSession&) { s.db.deleteCampaign("c-unpinned"); },
         2,
         {"campaign/c-unpinned/delete"}},
        {"togglePin",
         [](OpenStore& s, const CalendarSession&) { s.db.togglePin("session", "s-1"); },
         2,
         {"pins/all/upsert"}},
        // A row dropped where it was picked up changes nothing.
        {"reorderPinsUnmoved",
         [](OpenStore& s, const CalendarSession&) { s.db.reorderPins(s.db.allPins()); },
         0,
         {}},
        {"reorderPins",
         [](OpenStore& s, const CalendarSession&) {
             // The set-up leaves p-1 at 0 and n-1 at 1; reversed, n-1 takes 0 and p-1 takes 1, so
             // both rows change, yet a single key is queued for the whole list.
             std::vector<EntityPin> pins = s.db.allPins();
             std::reverse(pins.begin(), pins.end());
             s.db.reorderPins(pins);
         },
         2,
         {"pins/all/upsert"}},
        {"addHomebrew",
         [](OpenStore& s, const CalendarSession&) { s.db.addHomebrew("{}", "item", "Rope"); },
         1,
         {}},
        {"toggleCatalogFavorite",
         [](OpenStore& s, const CalendarSession&) { s.db.toggleCatalogFavorite("cat-1", false); },
         1,
         {}},
    };

    // Each case has its own store, so the pins or sessions one write leaves cannot change what the
    // next one counts.
    for (const SessionWrite& c : cases) {
        SCOPED_TRACE(c.name);
        OpenStore store;
        const CalendarSession existing = makeSession(store, localTime(8), "Existing", "s-1");
        store.db.pin("campaign", "p-1");
        store.db.pin("npc", "n-1");
        // Creating the session and the two pins queued keys and raised events of their own. The
        // keys are deleted, then the pending events are let through and taken, so what is counted
        // afterwards belongs to the one write.
        execSql(store.db.ready(), "DELETE FROM sync_outbox");
        store.settle();
        store.events.take();

        c.write(store, existing);
        // Without settling first, events still on their way would be missing from the count.
        store.settle();

        EXPECT_EQ(store.events.take(), c.events);
        EXPECT_EQ(outboxRows(store.db), c.outbox);
    }
}

// The type is trimmed and lower-cased first, and only then are older names replaced. The
// replacement looks at the whole word: "combat" becomes "encounter" while "combatant" stays as it
// is. A blank type ends up empty, which pin() refuses.
TEST(StoreSessions, PinTypesAreNormalised)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {" Combat ", "encounter"},       {"Calendar_Sessions", "session"},
        {"calendar_session", "session"}, {"NPC", "npc"},
        {"encounter", "encounter"},      {"  ", ""},
        {"Combatant", "combatant"},      {"Campaign", "campaign"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(AppDatabase::normalizePinType(given), expected) << given.toStdString();
}

TEST(StoreSessions, ListsFollowTheirStoredOrder)
{
    OpenStore store;
    // Start times compare as texts: a UTC text sorts with the local ones by its characters.
    makeSession(store, localTime(19), "evening");
    // Its text starts with "2025-03-01T08", so it falls between the local 07 and 19 whatever time
    // zone the test runs in.
    makeSession(store, utcTime(8), "utc morning");
    makeSession(store, localTime(7), "early");
    auto sessions = store.db.watchSessions();
    sessions->start();
    std::vector<std::string> titles;
    for (const auto& s : sessions->result())
        titles.push_back(s.title.toStdString());
    EXPECT_EQ(titles, (Rows{"early", "utc morning", "evening"}));

    store.db.pin("npc", "a");
    store.db.pin("npc", "b");
    store.db.pin("npc", "c");
    EXPECT_EQ(pinList(store.db), (Rows{"npc:a@0", "npc:b@1", "npc:c@2"}));
    // A new pin takes the count as its order, so it can share one with an older pin.
    store.db.unpin("npc", "a");
    store.db.pin("campaign", "d");
    auto pins = store.db.allPins();
    ASSERT_EQ(pins.size(), 3u);
    // Unpinning "a" does not renumber the rest, so "b" stays at 1 and "c" at 2. Two pins are left,
    // which gives "d" the order 2 as well; at that tie "d" is listed after "c".
    EXPECT_EQ(pins[2].entityId, "d");
    EXPECT_EQ(pins[2].sortOrder, 2);

    // The reversed list is d, c, b. Reordering numbers the pins by their place in the list handed
    // in, giving 0, 1, 2, and so also ends the tie between "c" and "d".
    std::reverse(pins.begin(), pins.end());
    // The pins made above already queued "pins/all/upsert". If it were still there, the last check
    // would pass even when reorderPins queued nothing.
    execSql(store.db.ready(), "DELETE FROM sync_outbox");
    store.db.reorderPins(pins);
    EXPECT_EQ(pinList(store.db), (Rows{"campaign:d@0", "npc:c@1", "npc:b@2"}));
    EXPECT_EQ(outboxRows(store.db), (Rows{"pins/all/upsert"}));
}

// readSessionsAhead does a bounded amount of work per call and returns true once the list is
// complete; a watch started afterwards can then take that list without querying the table. The
// cases put one write before, during or after the reading and check that the watch never shows old
// notes.
TEST(StoreSessions, ListReadAheadInPiecesIsTheListALoadReads)
{
    struct Case
    {
        const char* name;
        // Written after this many pieces were read (-1: none).
        int writeAfter;
        // The write goes through a second SQLite connection to the same file, so none of
        // AppDatabase's own write calls take part and the store has to notice the change by other
        // means.
        bool otherConnection;
    };
    // The number is compared with the pieces read so far: 0 writes before the first call, 2
    // between the second and third. 99 is beyond any count the loop allows, so that write comes
    // after the reading has finished.
    const Case cases[] = {
        {"nothing written", -1, false},
        {"written before the order is read", 0, false},
        {"written while the rows are read", 5, false},
        {"written once all is read", 99, false},
        {"written by another connection between pieces", 2, true},
    };
    for (const Case& each : cases) {
        OpenStore store;
        auto& db = store.db;
        // Two share a start: the load and the read ahead keep them in the same order.
        std::vector<CalendarSession> made;
        // Created out of start order, so a list in creation order would fail. "evening" comes
        // first, which makes made[0] the row that both kinds of write change.
        for (const auto& [hour, title] : std::vector<std::pair<int, QString>>{
                 {19, "evening"}, {8, "morning"}, {12, "noon"}, {7, "early"}, {12, "noon"}})
            made.push_back(makeSession(store, localTime(hour), title));
        store.settle();

        // Either way only the notes of "evening" change, so the list keeps its order and the write
        // shows up in the notes alone. The ASSERT inside returns from this lambda, not from the
        // test.
        const auto write = [&] {
            if (!each.otherConnection) {
                AppDatabase::SessionChanges changes;
                changes.notes = QStringLiteral("written");
                db.updateSession(made[0].id, made[0].uuid, std::nullopt, changes);
                return;
            }
            sqlite3* other = nullptr;
            // Asks SQLite for the path of the open main database, so the second connection is sure
            // to reach the same file.
            ASSERT_EQ(sqlite3_open(sqlite3_db_filename(db.ready(), "main"), &other), SQLITE_OK);
            execSql(other, "UPDATE calendar_sessions SET notes = 'written' WHERE title = 'evening'");
            sqlite3_close(other);
        };
        int pieces = 0;
        bool done = false;
        while (!done) {
            if (pieces == each.writeAfter)
                write();
            done = db.readSessionsAhead(2);
            // The bound ends the test if the reading never reports that it is done, for instance
            // by starting over again and again.
            ASSERT_LT(++pieces, 20) << each.name;
        }
        // Catches the case whose turn never came inside the loop, the one with 99.
        if (each.writeAfter >= pieces)
            write();
        store.settle();
        // Five rows visited two a piece and the order read with the last visit, then two
        // rows a piece.
        if (each.writeAfter < 0) {
            // Visiting five rows takes 2 + 2 + 1, three pieces, and reading them takes three more.
            // The count is checked only for the case without a write, since a write on the way may
            // cost further pieces.
            EXPECT_EQ(pieces, 6) << each.name;
        }

        int reads = 0;
        // SQLite calls this back as each statement starts to run on the store's connection.
        // Counting those that read calendar_sessions shows whether the watch queried the table or
        // used the list read ahead.
        sqlite3_trace_v2(
            db.ready(), SQLITE_TRACE_STMT,
            [](unsigned, void* count, void* statement, void*) {
                if (std::string(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
                        .find("FROM calendar_sessions") != std::string::npos)
                    ++*static_cast<int*>(count);
                return 0;
            },
            &reads);
        auto ahead = db.watchSessions();
        ahead->start();
        // Switched off before the second watch starts, so only the first one is counted, and
        // before reads goes out of scope, since the callback writes to it through a pointer.
        sqlite3_trace_v2(db.ready(), 0, nullptr, nullptr);
        // Taken as it was read, unless the store was written after the reading began.
        EXPECT_EQ(reads == 0, each.writeAfter < pieces) << each.name << " " << reads;
        auto fresh = db.watchSessions();
        fresh->start();
        // A star after a title marks notes that are not empty, so "evening*" means the written
        // notes arrived.
        Rows titles;
        for (const CalendarSession& session : ahead->result())
            titles.push_back(session.title.toStdString() + (session.notes.isEmpty() ? "" : "*"));
        const bool written = each.writeAfter >= 0;
        EXPECT_EQ(titles, (Rows{"early", "morning", "noon", "noon", written ? "evening*" : "evening"}))
            << each.name;
        // Must stop here on a difference, since the loop indexes both lists by the size of the
        // second.
        ASSERT_EQ(ahead->result().size(), fresh->result().size()) << each.name;
        for (std::size_t i = 0; i < fresh->result().size(); ++i) {
            // Both noon sessions have the same title, so only their uuids can show that the two
            // lists agree on the order of equal starts.
            EXPECT_EQ(ahead->result()[i].uuid, fresh->result()[i].uuid) << each.name << i;
            EXPECT_EQ(ahead->result()[i].notes, fresh->result()[i].notes) << each.name << i;
        }
    }
}

// A reorder that fails on one row must leave the orders, the outbox and the listeners as they
// were.
TEST(StoreSessions, ReorderIsAllOrNothing)
{
    OpenStore store;
    store.db.pin("npc", "a");
    store.db.pin("npc", "b");
    store.db.pin("npc", "c");
    // The reversed list is c, b, a, so the refused pin stands last and changes to "c" and "b" can
    // come before the failure. RAISE(ABORT) undoes only the statement it stops; earlier statements
    // go back only if the whole transaction is rolled back. A TEMP trigger exists on this
    // connection alone, hence ready().
    execSql(store.db.ready(), "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON entity_pins "
                              "WHEN NEW.entity_id = 'a' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto pins = store.db.allPins();
    std::reverse(pins.begin(), pins.end());
    store.settle();
    store.events.take();
    execSql(store.db.ready(), "DELETE FROM sync_outbox");
    EXPECT_THROW(store.db.reorderPins(pins), DatabaseError);
    EXPECT_EQ(pinList(store.db), (Rows{"npc:a@0", "npc:b@1", "npc:c@2"}));
    store.settle();
    // The orders did not change, so listeners must not be told of a change, and no sync key may be
    // left for one.
    EXPECT_EQ(store.events.take(), 0);
    EXPECT_EQ(store.outboxCount(), 0);
}

// The rows go in by SQL because pin() would turn "combat" into "encounter" before storing it.
// Lookups and removals have to find the old rows under either name.
TEST(StoreSessions, OlderCombatPinsCountAsEncounterPins)
{
    OpenStore store;
    execSql(store.db.ready(),
            "INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES ('combat', 'e-1', 0), "
            "('combat', 'e-2', 1), ('combat', 'e-3', 2)");
    EXPECT_TRUE(store.db.isPinned("encounter", "e-1"));
    EXPECT_TRUE(store.db.isPinned("Combat", "e-1"));
    store.db.unpin("encounter", "e-1");
    store.db.unpin("combat", "e-2");
    // The old "combat" row counts as the pin, so this removes it instead of adding an "encounter"
    // row beside it.
    store.db.togglePin("encounter", "e-3");
    EXPECT_TRUE(store.db.allPins().empty());
    // Nothing is pinned now, so the toggle adds the pin, this time stored under the newer type and
    // with order 0.
    store.db.togglePin("encounter", "e-3");
    EXPECT_EQ(pinList(store.db), (Rows{"encounter:e-3@0"}));
    // The identifier is kept as handed in.
    store.db.pin("npc", " n ");
    EXPECT_TRUE(store.db.isPinned("npc", " n "));
    EXPECT_FALSE(store.db.isPinned("npc", "n"));
}

// Both sessions start at 19:00 but are stored as different texts, with and without "Z". The
// queries compare the column with the literal text, so a conversion to another zone or format
// would make the count 0.
TEST(StoreSessions, CreateStoresTimesAsTheCallerGaveThem)
{
    OpenStore store;
    const CalendarSession local = store.db.createSession(QStringLiteral("camp"), localTime(22), "notes",
                                                         localTime(19), "Night", "gm", "Inn", "sum");
    const CalendarSession utc = makeSession(store, utcTime(19));
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM calendar_sessions WHERE starts_at = "
                            "'2025-03-01T19:00:00.000' AND ends_at = '2025-03-01T22:00:00.000'"),
              1);
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM calendar_sessions WHERE starts_at = "
                            "'2025-03-01T19:00:00.000Z' AND ends_at IS NULL"),
              1);
    EXPECT_EQ(local.campaignUuid, QStringLiteral("camp"));
    EXPECT_EQ(local.gmNotes, "gm");
    EXPECT_EQ(local.location, "Inn");
    EXPECT_EQ(local.summary, "sum");
    // createSession takes no recap, links or prompt flag, so these start at their defaults; no
    // links is the text "[]", not an empty one.
    EXPECT_EQ(local.recap, "");
    EXPECT_EQ(local.linksJson, "[]");
    EXPECT_FALSE(local.starsWishesPrompted);
    EXPECT_FALSE(utc.endsAt);
    EXPECT_FALSE(utc.campaignUuid);
    // This uuid was chosen by the store itself, and using it again must fail instead of replacing
    // the first session.
    EXPECT_THROW(makeSession(store, utcTime(1), "Dup", utc.uuid), DatabaseError);
}

TEST(StoreSessions, UpdateWritesOnlyTheGivenColumnsOfTheRightRow)
{
    OpenStore store;
    const CalendarSession a = makeSession(store, localTime(8), "A", "u-a");
    const CalendarSession b = makeSession(store, localTime(9), "B", "u-b");

    AppDatabase::SessionChanges changes;
    changes.recap = QStringLiteral("recap");
    changes.linksJson = QStringLiteral("[1]");
    changes.linkCount = 1;
    // The uuid wins over the row id when it names a row.
    store.db.updateSession(a.id, "u-b", true, changes);
    // The list goes by start time, so index 0 is A at 8:00 and index 1 is B at 9:00.
    auto sessions = store.db.watchSessions();
    sessions->start();
    // These references point into the watch's current result, which a later update may replace.
    // That is why the checks after the second update read result() anew.
    const CalendarSession& storedA = sessions->result()[0];
    const CalendarSession& storedB = sessions->result()[1];
    EXPECT_EQ(storedA.recap, "");
    EXPECT_EQ(storedB.recap, "recap");
    EXPECT_EQ(storedB.linksJson, "[1]");
    EXPECT_EQ(storedB.linkCount, 1);
    EXPECT_TRUE(storedB.starsWishesPrompted);
    // The notes were not among the given changes, so they keep their blank value.
    EXPECT_EQ(storedB.notes, "");

    // An unknown uuid falls back to the row id, and the unknown uuid is what gets queued.
    execSql(store.db.ready(), "DELETE FROM sync_outbox");
    store.db.updateSession(a.id, "u-gone", false, {QStringLiteral("n"), {}, {}, {}, {}, {}});
    // The watch is already running, and has to be given the chance to take in the update before
    // its result is read.
    store.settle();
    EXPECT_EQ(sessions->result()[0].notes, "n");
    EXPECT_FALSE(sessions->result()[0].starsWishesPrompted);
    EXPECT_EQ(outboxRows(store.db), (Rows{"calendar_session/u-gone/upsert"}));
    (void)b;
}

TEST(StoreSessions, CatalogSearchFiltersByKindAndName)
{
    OpenStore store;
    store.db.addHomebrew("{}", "spell", "Zz Fire Wall");
    store.db.addHomebrew("{}", "spell", "zz fireside");
    store.db.addHomebrew("{}", "item", "Zz Fire Opal");
    store.db.addHomebrew("{}", "spell", "Zz Frost");

    // A new store's catalogue already holds other entries, so only homebrew is kept. That makes
    // the exact lists below independent of the rest.
    const auto names = [&](const std::optional<QString>& kind, const QString& query) {
        auto list = store.db.watchCatalog(kind, query);
        list->start();
        Rows out;
        for (const CatalogEntry& e : list->result())
            if (e.isHomebrew)
                out.push_back(e.name.toStdString());
        return out;
    };
    // The query is trimmed and matched without regard to case anywhere in the name. The opal
    // matches too, but its kind is "item".
    EXPECT_EQ(names(QStringLiteral("spell"), "  FIRE "), (Rows{"Zz Fire Wall", "zz fireside"}));
    EXPECT_EQ(names(std::nullopt, "fire"), (Rows{"Zz Fire Opal", "Zz Fire Wall", "zz fireside"}));
    // A query of blanks is empty once trimmed and filters nothing, so the kind alone decides and
    // "Zz Frost" appears.
    EXPECT_EQ(names(QStringLiteral("spell"), " "), (Rows{"Zz Fire Wall", "zz fireside", "Zz Frost"}));
    // The query's "%" and "_" keep their wildcard meaning.
    EXPECT_EQ(names(QStringLiteral("spell"), "zz f_r"), (Rows{"Zz Fire Wall", "zz fireside"}));
    // "%" stands for any run of characters, so "z%opal" spans "z Fire ". "_" is exactly one
    // character: "zz f_r" fits "Zz Fir" but not "Zz Fro".
    EXPECT_EQ(names(QStringLiteral("item"), "z%opal"), (Rows{"Zz Fire Opal"}));

    auto all = store.db.watchCatalog(std::nullopt, "");
    all->start();
    EXPECT_GT(all->result().size(), 4u);
    // Neighbours may compare equal, as names that differ only in case are allowed.
    for (std::size_t i = 1; i < all->result().size(); ++i)
        EXPECT_LE(all->result()[i - 1].name.compare(all->result()[i].name, Qt::CaseInsensitive), 0);
}

// Homebrew entries and favourites change tables that listeners watch, but the outbox must stay
// empty to the end.
TEST(StoreSessions, HomebrewAndFavouritesStayLocal)
{
    OpenStore store;
    const CatalogEntry rope = store.db.addHomebrew("{\"w\":1}", "item", "Rope");
    EXPECT_EQ(rope.source, "Homebrew");
    EXPECT_TRUE(rope.isHomebrew);
    const CatalogEntry given = store.db.addHomebrew("{}", "item", "Net", "Mine", QStringLiteral("hb-1"));
    EXPECT_EQ(given.uuid, "hb-1");
    EXPECT_EQ(given.source, "Mine");
    EXPECT_THROW(store.db.addHomebrew("{}", "item", "Again", "Mine", QStringLiteral("hb-1")), DatabaseError);
    // The refused second "hb-1" added nothing: the rope and the net are the two entries.
    EXPECT_EQ(store.db.allHomebrew().size(), 2u);
    EXPECT_EQ(store.db.catalogEntryByUuid(" hb-1 ")->name, "Net");
    EXPECT_FALSE(store.db.catalogEntryByUuid("nope"));

    auto favorites = store.db.watchCatalogFavorites();
    favorites->start();
    // The flag is trusted: a stale "not yet a favourite" adds a second star.
    store.db.toggleCatalogFavorite("hb-1", false);
    store.db.toggleCatalogFavorite("hb-1", false);
    store.db.toggleCatalogFavorite(rope.uuid, false);
    store.settle();
    // Two stars for "hb-1" and one for the rope make three.
    EXPECT_EQ(favorites->result().size(), 3u);
    // Removal goes by the catalogue uuid, so both stars of "hb-1" disappear at once and the rope's
    // remains.
    store.db.toggleCatalogFavorite("hb-1", true);
    store.settle();
    ASSERT_EQ(favorites->result().size(), 1u);
    EXPECT_EQ(favorites->result()[0].catalogUuid, rope.uuid);
    EXPECT_EQ(store.outboxCount(), 0);
}

// The folder is missing, so opening the database fails, but only on first use: the constructor
// succeeds. The lookup of "x" throws, which shows that the blank lookup returned before trying to
// open anything.
TEST(StoreSessions, BlankCatalogLookupNeverTouchesTheDatabase)
{
    test::MissingAppSupportFolder nowhere;
    test::FakeClock clock;
    test::FakeUuidSource uuids;
    AppDatabase db(nowhere, clock, uuids);
    EXPECT_FALSE(db.catalogEntryByUuid("   "));
    EXPECT_THROW(db.catalogEntryByUuid("x"), DatabaseError);
}

} // namespace
