/*
 * Checks how the store writes and reads characters, NPCs and campaigns: the stored values, the
 * events announced, the rows queued in the outbox and the order of the lists. Most tests open a
 * store, write through it and read back by a direct lookup or a live query. A query loads when it
 * is started, but sees later writes only after the store has settled. Time comes from a clock that
 * the tests advance by hand and identifiers from a fake source, so exact timestamps and uuids can
 * be expected.
 */
#include "data/sheet/sheet_data.h"
#include "data/store/app_database.h"

#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace rurevuru;
using rurevuru::test::OpenStore;
using rurevuru::test::outboxRows;

namespace {

// Removes what the setup queued, so that outboxRows() afterwards shows the rows of the write under
// test and no others.
void clearOutbox(OpenStore& store)
{
    execSql(store.db.ready(), "DELETE FROM sync_outbox");
}

// saveCharacter takes the row's name from the sheet and not from the record, so this is how the
// tests rename a character.
SheetData sheetNamed(const QString& name)
{
    SheetData sheet;
    sheet.overview()["name"] = name.toStdString();
    return sheet;
}

// Returns the record as it was at creation. Later writes do not change that copy, which some tests
// use on purpose to pass an outdated record. Note that the flag comes last here but first in
// createCharacter.
Character makeCharacter(OpenStore& store, const QString& name, bool isNpc = false)
{
    SheetData sheet;
    return store.db.createCharacter(isNpc, name, sheet);
}

// Works for any record with a QString name and keeps the order, so comparing the result also
// checks how a list is sorted.
template <typename T> std::vector<std::string> namesOf(const std::vector<T>& records)
{
    std::vector<std::string> names;
    for (const T& record : records)
        names.push_back(record.name.toStdString());
    return names;
}

// The rows a write finds already there, made before the write is counted.
struct Existing
{
    // The loop below fills these by position, so the members must stay in this order.
    Character character;
    Npc npc;
    Campaign campaign;
};

// One case of the table below: the write, the number of announcements it gives and the outbox rows
// it leaves, written with marks because the identifiers are known only once the case has run.
struct CharacterWrite
{
    const char* name;
    std::function<void(OpenStore&, const Existing&)> write;
    // Counts announcements, not tables. A write that also queues a row gives 2, one for its data
    // and one for the outbox; addMember queues nothing and gives 1.
    int events;
    // Expected outbox after the write; "%c", "%n", "%p" stand for the existing character,
    // NPC and campaign, "%new" for the identifier the write draws.
    std::vector<std::string> outbox;
};

// Turns an expected row such as "npc/%n/upsert" into the one with the real identifier.
std::string expand(std::string text, const Existing& existing, const QString& drawn)
{
    const auto replace = [&text](const std::string& mark, const QString& value) {
        // Only the first occurrence is replaced, which is enough because no expected row uses a
        // mark twice.
        const auto at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, mark.size(), value.toStdString());
    };
    // Has to come before "%n", which is also the start of "%new": the other way round,
    // "npc/%new/upsert" would become the existing NPC's uuid followed by "ew".
    replace("%new", drawn);
    replace("%c", existing.character.uuid);
    replace("%n", existing.npc.uuid);
    replace("%p", existing.campaign.uuid);
    return text;
}

// Runs each write on a store that already holds one character, one NPC and one campaign, and
// checks both the number of events and the exact content of the outbox.
TEST(StoreCharacters, EveryWriteGivesItsEventsAndOutboxKey)
{
    const std::vector<CharacterWrite> cases = {
        {"createCharacter",
         [](OpenStore& s, const Existing&) { makeCharacter(s, "New"); },
         2,
         {"character/%new/upsert"}},
        {"saveCharacter",
         [](OpenStore& s, const Existing& e) { s.db.saveCharacter(e.character, sheetNamed("Renamed")); },
         2,
         {"character/%c/upsert"}},
        {"toggleFavorite",
         [](OpenStore& s, const Existing& e) { s.db.toggleFavorite(e.character); },
         2,
         {"character/%c/upsert"}},
        {"archiveCharacter",
         [](OpenStore& s, const Existing& e) { s.db.archiveCharacter(e.character); },
         2,
         {"character/%c/upsert"}},
        {"unarchiveCharacter",
         [](OpenStore& s, const Existing& e) { s.db.archiveCharacter(e.character, false); },
         2,
         {"character/%c/upsert"}},
        {"insertCharacterCopy",
         [](OpenStore& s, const Existing&) {
             // The copy brings its own uuid, so the outbox key is known beforehand and needs no
             // mark.
             s.db.insertCharacterCopy({{"uuid", "copy-1"},
                                       {"name", "Copy"},
                                       {"sheet_json", "{}"},
                                       {"created_at", "2025-01-01T10:00:00.000"},
                                       {"updated_at", "2025-01-01T10:00:00.000"}});
         },
         2,
         {"character/copy-1/upsert"}},
        {"createNpc",
         [](OpenStore& s, const Existing&) { s.db.createNpc("Guard", "{}"); },
         2,
         {"npc/%new/upsert"}},
        {"createNpcWithUuid",
         [](OpenStore& s, const Existing&) { s.db.createNpc("Guard", "{}", {}, true, "n-9"); },
         2,
         {"npc/n-9/upsert"}},
        {"saveNpc",
         [](OpenStore& s, const Existing& e) { s.db.saveNpc(e.npc, "{\"hp\":3}"); },
         2,
         {"npc/%n/upsert"}},
        {"archiveNpc", [](OpenStore& s, const Existing& e) { s.db.archiveNpc(e.npc); }, 2, {"npc/%n/upsert"}},
        {"createCampaign",
         [](OpenStore& s, const Existing&) { s.db.createCampaign("Saga", ""); },
         2,
         {"campaign/%new/upsert"}},
        {"saveCampaign",
         [](OpenStore& s, const Existing& e) { s.db.saveCampaign(e.campaign, "{\"a\":1}"); },
         2,
         {"campaign/%p/upsert"}},
        {"deleteCampaign",
         [](OpenStore& s, const Existing& e) { s.db.deleteCampaign(e.campaign.uuid); },
         2,
         {"campaign/%p/delete"}},
        {"addMember", [](OpenStore& s, const Existing& e) { s.db.addMember(e.campaign.uuid, "Ann"); }, 1, {}},
        {"insertCampaignCopy",
         [](OpenStore& s, const Existing&) {
             s.db.insertCampaignCopy({{"uuid", "camp-copy"},
                                      {"name", "Copy"},
                                      {"created_at", "2025-01-01T10:00:00.000"},
                                      {"updated_at", "2025-01-01T10:00:00.000"}});
         },
         2,
         {"campaign/camp-copy/upsert"}},
        {"updateMissingCharacter",
         [](OpenStore& s, const Existing& e) {
             // No row has this uuid, so the save changes nothing in the table, yet it is announced
             // and queued like a save that does.
             Character gone = e.character;
             gone.uuid = QStringLiteral("missing");
             s.db.saveCharacter(gone, sheetNamed("X"));
         },
         2,
         {"character/missing/upsert"}},
    };

    for (const CharacterWrite& c : cases) {
        SCOPED_TRACE(c.name);
        OpenStore store;
        const Existing existing{makeCharacter(store, "Ilsa"), store.db.createNpc("Mira", "{}"),
                                store.db.createCampaign("Saga", "")};
        // Clearing, settling and taking the events, in this order, drops all trace of the setup
        // before the write is made.
        clearOutbox(store);
        store.settle();
        store.events.take();

        c.write(store, existing);
        store.settle();

        EXPECT_EQ(store.events.take(), c.events);
        // The next identifier the fake would hand out tells which one the write drew.
        test::FakeUuidSource probe = store.uuids;
        // The probe is a copy, so drawing from it leaves the store's own source as it was.
        // Identifiers count up in their last twelve digits: if the next one ends in 000000000005,
        // the last one drawn ended in 000000000004. For a write that draws none this yields an
        // older identifier, which does no harm as its row has no "%new".
        const QString next = probe.newUuid();
        const QString drawn = QStringLiteral("00000000-0000-4000-8000-%1")
                                  .arg(next.right(12).toLongLong() - 1, 12, 10, QLatin1Char('0'));
        std::vector<std::string> expected;
        for (const std::string& row : c.outbox)
            expected.push_back(expand(row, existing, drawn));
        EXPECT_EQ(outboxRows(store.db), expected);
    }
}

// The flag stops only the queueing: the character is still stored and announced, hence one event
// where the same write normally gives two. Otherwise records just pulled in would be queued to go
// out again.
TEST(StoreCharacters, WhileApplyingAPullWritesQueueNothing)
{
    OpenStore store;
    store.db.setApplyingRemote(true);
    makeCharacter(store, "Ilsa");
    store.settle();
    EXPECT_EQ(store.events.take(), 1);
    EXPECT_EQ(store.outboxCount(), 0);
}

// Creates the rows out of order and in mixed case, so that neither the order of insertion nor a
// case-sensitive comparison could give the expected lists by chance.
TEST(StoreCharacters, ListsAreOrderedAsEachScreenShowsThem)
{
    OpenStore store;
    auto& db = store.db;
    makeCharacter(store, "bravo");
    makeCharacter(store, "Alpha");
    db.toggleFavorite(makeCharacter(store, "charlie"));
    db.archiveCharacter(makeCharacter(store, "Delta"));
    const Character echo = makeCharacter(store, "echo");
    // Both favorite and archived: it must be missing from the active list and must not move to the
    // front of the archived one.
    db.toggleFavorite(echo);
    db.archiveCharacter(echo);
    // Characters flagged as NPCs are listed apart from the others, so these three may appear only
    // where the query is asked for them.
    makeCharacter(store, "Zed", true);
    db.toggleFavorite(makeCharacter(store, "yan", true));
    db.archiveCharacter(makeCharacter(store, "Xu", true));

    db.createNpc("beta", "{}");
    db.createNpc("Alpha", "{}");
    const Npc older = db.createNpc("c1", "{}");
    const Npc tieB = db.createNpc("tb", "{}");
    const Npc tieA = db.createNpc("Ta", "{}");
    const Npc newer = db.createNpc("a2", "{}");
    store.clock.advanceMillis(1000);
    db.archiveNpc(older);
    store.clock.advanceMillis(1000);
    // Two NPCs archived at the same instant, "tb" before "Ta", so that only a comparison by name
    // can put "Ta" first.
    db.archiveNpc(tieB);
    db.archiveNpc(tieA);
    store.clock.advanceMillis(1000);
    db.archiveNpc(newer);

    db.createCampaign("b", "");
    db.createCampaign("A", "");
    db.createCampaign("c", "");

    // Takes over the query, loads it once and lets it go at the end of the call. No settling is
    // needed because start() loads at once.
    const auto first = [](auto query) {
        query->start();
        return namesOf(query->result());
    };
    using Names = std::vector<std::string>;
    // The favorite "charlie" comes first, then the rest by name regardless of case.
    EXPECT_EQ(first(db.watchCharacters()), (Names{"charlie", "Alpha", "bravo"}));
    EXPECT_EQ(first(db.watchCharacters(true)), (Names{"yan", "Zed"}));
    // Here "echo" follows "Delta" although it is a favorite, as archived lists go by name alone.
    EXPECT_EQ(first(db.watchArchivedCharacters()), (Names{"Delta", "echo"}));
    EXPECT_EQ(first(db.watchArchivedCharacters(true)), (Names{"Xu"}));
    EXPECT_EQ(first(db.watchNpcs()), (Names{"Alpha", "beta"}));
    EXPECT_EQ(namesOf(db.activeNpcs()), (Names{"Alpha", "beta"}));
    // The latest archived comes first: "a2" at three seconds, "Ta" and "tb" at two, "c1" at one.
    EXPECT_EQ(first(db.watchArchivedNpcs()), (Names{"a2", "Ta", "tb", "c1"}));
    EXPECT_EQ(first(db.watchCampaigns()), (Names{"A", "b", "c"}));
}

// The list read ahead in pieces is the list a load reads at once; a write at any point of
// the reading, here or through another connection, is never hidden by what was read before.
TEST(StoreCharacters, AListReadAheadInPiecesIsTheListALoadReads)
{
    struct Case
    {
        const char* name;
        // Written after this many pieces were read (-1: none).
        int writeAfter;
        bool otherConnection;
    };
    // A count of 0 writes before the first piece; 99 is more than the reading ever takes, so that
    // write happens after it is complete.
    const Case cases[] = {
        {"nothing written", -1, false},          {"written before the order is read", 0, false},
        {"written between pieces", 2, false},    {"written while the rows are read", 6, false},
        {"written once all is read", 99, false}, {"written by another connection between pieces", 2, true},
    };
    for (const Case& each : cases) {
        OpenStore store;
        auto& db = store.db;
        std::vector<Character> made;
        for (const char* name : {"kilo", "Alpha", "echo", "bravo", "juliet", "Delta", "golf"})
            made.push_back(makeCharacter(store, name));
        // Of the eight rows, six belong in the list: "juliet" is archived below and "npc" is
        // flagged as an NPC. The favorite "echo" must lead.
        db.toggleFavorite(made[2]);
        db.archiveCharacter(made[4]);
        makeCharacter(store, "npc", true);
        store.settle();

        const auto write = [&] {
            if (!each.otherConnection) {
                db.saveCharacter(made[0], sheetNamed("zulu"));
                return;
            }
            // Opens the store's own file a second time, which requires a store kept in a file. The
            // rename then passes by the store's write methods, so it has to be noticed some other
            // way.
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(sqlite3_db_filename(db.ready(), "main"), &other), SQLITE_OK);
            execSql(other, "UPDATE characters SET name = 'zulu' WHERE name = 'kilo'");
            sqlite3_close(other);
        };
        int pieces = 0;
        bool done = false;
        while (!done) {
            // Checked before each piece, so with 2 the write falls between the second piece and
            // the third. The value -1 never matches.
            if (pieces == each.writeAfter)
                write();
            done = db.readCharactersAhead(2);
            // Stops the test if the reading never reports that it is done, for instance because it
            // keeps starting over.
            ASSERT_LT(++pieces, 20) << each.name;
        }
        // Reached with 99 only: for the other cases the count was met inside the loop, or it is
        // -1.
        if (each.writeAfter >= pieces)
            write();
        store.settle();
        // The table's eight rows visited two a piece and the order read with the last visit,
        // then two rows a piece: six rows take eight pieces.
        if (each.writeAfter < 0) {
            EXPECT_EQ(pieces, 8) << each.name;
        }

        // Statements naming the table while the first load runs: none when it takes what
        // was read ahead.
        int reads = 0;
        // The callback is called as a statement starts and looks for the table's name in its text,
        // so the counter shows whether the load went to the characters table at all.
        sqlite3_trace_v2(
            db.ready(), SQLITE_TRACE_STMT,
            [](unsigned, void* count, void* statement, void*) {
                if (std::string(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).find("FROM characters") !=
                    std::string::npos)
                    ++*static_cast<int*>(count);
                return 0;
            },
            &reads);
        auto ahead = db.watchCharacters();
        ahead->start();
        // Tracing ends before the second query loads, so that query's own reads are not counted.
        sqlite3_trace_v2(db.ready(), 0, nullptr, nullptr);
        // A write while reading ahead starts the reading again; one after it is done leaves
        // the load to read the store itself.
        EXPECT_EQ(reads == 0, each.writeAfter < pieces) << each.name << " " << reads;
        auto fresh = db.watchCharacters();
        fresh->start();
        EXPECT_EQ(namesOf(ahead->result()), namesOf(fresh->result())) << each.name;
        // "kilo" and its new name "zulu" both sort last, so a list that missed the write would
        // differ in its final entry alone.
        const auto expected =
            each.writeAfter < 0 ? std::vector<std::string>{"echo", "Alpha", "bravo", "Delta", "golf", "kilo"}
                                : std::vector<std::string>{"echo", "Alpha", "bravo", "Delta", "golf", "zulu"};
        EXPECT_EQ(namesOf(ahead->result()), expected) << each.name;
        // Must stop the test on a difference, as the loop below indexes both lists by the length
        // of one. The sheets are compared too, since matching names would not reveal an outdated
        // sheet.
        ASSERT_EQ(ahead->result().size(), fresh->result().size());
        for (std::size_t i = 0; i < fresh->result().size(); ++i)
            EXPECT_EQ(ahead->result()[i].sheetJson, fresh->result()[i].sheetJson) << each.name << i;
    }
}

// The name is held twice, in the row and in the sheet. Creating writes it to both; saving copies
// it from the sheet to the row unless it is empty there.
TEST(StoreCharacters, CreateAndSaveKeepTheRowNameInStepWithTheSheet)
{
    OpenStore store;
    SheetData sheet;
    const Character created = store.db.createCharacter(false, "Ilsa", sheet);
    EXPECT_EQ(sheet.name(), "Ilsa"); // the caller's sheet carries the name too
    EXPECT_EQ(created.name, "Ilsa");
    EXPECT_EQ(SheetData::decode(created.sheetJson).name(), "Ilsa");
    EXPECT_EQ(created.createdAt.toIso(), "2025-01-01T12:00:00.000Z");
    EXPECT_EQ(created.updatedAt, created.createdAt);
    EXPECT_FALSE(created.isFavorite || created.isArchived || created.isNpc);

    store.clock.advanceMillis(5);
    // The sheet's name is empty, so the row keeps "Ilsa". The save still counts: the update time
    // moves on by the 5 ms while the creation time stays.
    store.db.saveCharacter(created, sheetNamed(""));
    auto row = store.db.characterByUuid(created.uuid);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "Ilsa");
    EXPECT_EQ(row->updatedAt.toIso(), "2025-01-01T12:00:00.005Z");
    EXPECT_EQ(row->createdAt.toIso(), "2025-01-01T12:00:00.000Z");

    store.db.saveCharacter(*row, sheetNamed("Dav"));
    EXPECT_EQ(store.db.characterByUuid(created.uuid)->name, "Dav");
    // Blanks are a name as far as the row is concerned.
    store.db.saveCharacter(*row, sheetNamed(" "));
    EXPECT_EQ(store.db.characterByUuid(created.uuid)->name, " ");
    EXPECT_FALSE(store.db.characterByUuid("nobody"));
}

// Shows that the new flag is worked out from the record passed in and not from the stored row.
TEST(StoreCharacters, FlagsComeFromTheRecordAndLeaveUpdatedAtAlone)
{
    OpenStore store;
    const Character stale = makeCharacter(store, "Ilsa");
    store.clock.advanceMillis(1000);
    store.db.toggleFavorite(stale);
    // The record still says "not a favorite", so this second call sets the flag to true again
    // instead of clearing it.
    store.db.toggleFavorite(stale);
    auto row = store.db.characterByUuid(stale.uuid);
    EXPECT_TRUE(row->isFavorite);
    store.db.archiveCharacter(*row);
    row = store.db.characterByUuid(stale.uuid);
    EXPECT_TRUE(row->isArchived);
    // The clock went on by a second after the creation, so equal times prove that the flag writes
    // leave the update time alone.
    EXPECT_EQ(row->updatedAt, stale.updatedAt);
    store.db.archiveCharacter(*row, false);
    EXPECT_FALSE(store.db.characterByUuid(stale.uuid)->isArchived);
}

// A save without a name keeps the old one; with a name it replaces it.
TEST(StoreCharacters, NpcWritesRefreshUpdatedAtAndNameOnlyWhenGiven)
{
    OpenStore store;
    const Npc npc = store.db.createNpc("Mira", "{\"a\":1}", QStringLiteral("sheet-1"), false);
    EXPECT_EQ(npc.characterUuid, QStringLiteral("sheet-1"));
    EXPECT_FALSE(npc.isLite);
    EXPECT_EQ(npc.dataJson, "{\"a\":1}");

    store.clock.advanceMillis(10);
    store.db.saveNpc(npc, "{\"b\":2}");
    auto npcs = store.db.watchNpcs();
    npcs->start();
    ASSERT_EQ(npcs->result().size(), 1u);
    EXPECT_EQ(npcs->result()[0].name, "Mira");
    EXPECT_EQ(npcs->result()[0].dataJson, "{\"b\":2}");
    EXPECT_EQ(npcs->result()[0].updatedAt.toIso(), "2025-01-01T12:00:00.010Z");

    store.db.saveNpc(npc, "{}", QStringLiteral("Mirabel"));
    // The query was already running when this save was made, so it shows the new name only after
    // the announcement is delivered.
    store.settle();
    EXPECT_EQ(npcs->result()[0].name, "Mirabel");

    // A uuid that is already taken is refused with an exception and does not overwrite the
    // existing NPC.
    EXPECT_THROW(store.db.createNpc("Twin", "{}", {}, true, npc.uuid), DatabaseError);
}

// Uses two campaigns so that a delete reaching too far would show up in the one that is kept.
TEST(StoreCharacters, DeletingACampaignTakesMembersAndPinButNothingElse)
{
    OpenStore store;
    auto& db = store.db;
    const Campaign kept = db.createCampaign("Kept", "");
    const Campaign gone = db.createCampaign("Gone", "notes", "{\"x\":1}");
    EXPECT_EQ(gone.dataJson, "{\"x\":1}");
    EXPECT_EQ(kept.dataJson, "{}");
    EXPECT_EQ(gone.notes, "notes");
    db.addMember(gone.uuid, "Ann", QStringLiteral("char-1"), "gm");
    db.addMember(kept.uuid, "Bo");
    db.pin("campaign", gone.uuid);
    // The session belongs to the campaign about to be deleted and must still be there afterwards,
    // which the count of calendar_sessions checks.
    db.createSession(gone.uuid, std::nullopt, "", Timestamp::fromUtcMicros(0), "Session");
    clearOutbox(store);

    db.deleteCampaign(gone.uuid);
    EXPECT_FALSE(db.isPinned("campaign", gone.uuid));
    const auto members = db.allMembers();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].displayName, "Bo");
    EXPECT_EQ(members[0].role, "player");
    EXPECT_FALSE(members[0].characterUuid);
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM campaigns"), 1);
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM calendar_sessions"), 1);

    // A later save of the same campaign replaces the queued delete.
    db.saveCampaign(gone, "{}");
    // The pin list is queued as one entry under "all", not pin by pin. The campaign has a single
    // row, now an upsert, although the delete was queued under the same key before.
    EXPECT_EQ(outboxRows(db), (std::vector<std::string>{"pins/all/upsert",
                                                        "campaign/" + gone.uuid.toStdString() + "/upsert"}));
}

// The record is used to find the row; a name changed on it is not written.
TEST(StoreCharacters, SaveCampaignChangesOnlyTheHubDocument)
{
    OpenStore store;
    const Campaign campaign = store.db.createCampaign("Saga", "n");
    Campaign altered = campaign;
    altered.name = QStringLiteral("Other");
    store.clock.advanceMillis(7);
    store.db.saveCampaign(altered, "{\"hub\":true}");
    auto watched = store.db.watchCampaign(campaign.uuid);
    watched->start();
    ASSERT_TRUE(watched->result());
    EXPECT_EQ(watched->result()->name, "Saga");
    EXPECT_EQ(watched->result()->dataJson, "{\"hub\":true}");
    EXPECT_EQ(watched->result()->updatedAt.toIso(), "2025-01-01T12:00:00.007Z");
    // A query for an unknown uuid loads normally and gives an empty result, not an error.
    auto missing = store.db.watchCampaign("nope");
    missing->start();
    EXPECT_FALSE(missing->result());
}

// A copy keeps its own flags, sheet and times instead of getting fresh ones.
TEST(StoreCharacters, CopiesGoInAsTheyAreAndOnlyIntoKnownColumns)
{
    OpenStore store;
    const RowMap row{{"uuid", "copy-1"},
                     {"name", "Copy"},
                     {"is_npc", 1},
                     {"is_favorite", 1},
                     {"sheet_json", "{\"k\":1}"},
                     {"created_at", "2025-01-01T10:00:00.000"},
                     {"updated_at", "2025-01-02T10:00:00.000"}};
    store.db.insertCharacterCopy(row);
    const auto copy = store.db.characterByUuid("copy-1");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isNpc && copy->isFavorite && !copy->isArchived);
    EXPECT_EQ(copy->sheetJson, "{\"k\":1}");
    EXPECT_EQ(copy->updatedAt.toIso(), "2025-01-02T10:00:00.000");
    // The text has no "Z" at its end, so the time is kept as not being UTC and reads back exactly
    // as it was written.
    EXPECT_FALSE(copy->updatedAt.isUtc());

    EXPECT_THROW(store.db.insertCharacterCopy(row), DatabaseError);
    RowMap hostile = row;
    hostile["uuid"] = "copy-2";
    // The keys of the row name the columns, and one that is no column of the table makes the
    // insert throw. The count below shows that the table is intact and that "copy-2" was not
    // added.
    hostile["name) VALUES ('x'); DROP TABLE characters; --"] = "x";
    EXPECT_THROW(store.db.insertCharacterCopy(hostile), DatabaseError);
    EXPECT_EQ(store.countOf("SELECT COUNT(*) FROM characters"), 1);

    store.db.insertCampaignCopy(
        {{"uuid", "camp-1"}, {"name", "C"}, {"created_at", "x"}, {"updated_at", "y"}});
    EXPECT_THROW(store.db.insertCampaignCopy(
                     {{"uuid", "camp-1"}, {"name", "D"}, {"created_at", "x"}, {"updated_at", "y"}}),
                 DatabaseError);
}

// The counts include the load at start: 1 means that a query has not run again since.
TEST(StoreCharacters, LiveQueriesRunOncePerDeliveredEvent)
{
    OpenStore store;
    const Character ilsa = makeCharacter(store, "Ilsa");
    store.settle();
    auto list = store.db.watchCharacters();
    auto single = store.db.watchCharacter(ilsa.uuid);
    auto members = store.db.watchAllMembers();
    list->start();
    single->start();
    members->start();
    EXPECT_EQ(list->resultCount(), 1);

    // The save announces the characters, then its outbox row: only the first is theirs.
    store.db.saveCharacter(ilsa, sheetNamed("Ilsa B"));
    store.settle();
    // Two announcements were delivered but the list ran once more, not twice, because the outbox
    // is not among its tables.
    EXPECT_EQ(list->resultCount(), 2);
    EXPECT_EQ(single->resultCount(), 2);
    EXPECT_EQ(single->result()->name, "Ilsa B");
    EXPECT_EQ(members->resultCount(), 1);

    // No campaign "c" exists; the member is stored all the same, and only the query over members
    // runs again.
    store.db.addMember("c", "Ann");
    store.settle();
    EXPECT_EQ(members->resultCount(), 2);
    EXPECT_EQ(members->result().size(), 1u);
    EXPECT_EQ(list->resultCount(), 2);
}

// A row that cannot be read does not just drop out of the list: the query stops and keeps the
// reason in its error message.
TEST(StoreCharacters, ABrokenRowEndsTheListWithItsError)
{
    OpenStore store;
    makeCharacter(store, "Ilsa");
    auto list = store.db.watchCharacters();
    list->start();
    // x'41' is a blob, which SQLite stores as such even in a text column, so the name no longer
    // reads as text. The copy inserted next is what makes the query run again and meet this row.
    execSql(store.db.ready(), "UPDATE characters SET name = x'41'");
    store.db.insertCharacterCopy(
        RowMap{{"uuid", "other"}, {"name", "Other"}, {"created_at", "x"}, {"updated_at", "x"}});
    store.settle();
    EXPECT_FALSE(list->isActive());
    EXPECT_FALSE(list->errorMessage().isEmpty());
}

} // namespace
