// A hub save, a sheet save and a session page's edit name the one row they wrote; live
// queries that can tell take its values as written instead of reading the store again. These tests check that
// what they deliver is always what a fresh read would give, and that they read again whenever a change cannot
// be trusted that way.

#include "data/store/app_database.h"
#include "data/store/app_database_test_support.h"
#include "data/sheet/sheet_data.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace rurevuru::test {
namespace {

// A comparable copy of a campaign. The defaulted operator compares every field, so a field added
// here is checked by all tests that use it.
struct Snapshot
{
    QString uuid, name, notes, dataJson;
    std::int64_t created = 0, updated = 0;
    std::optional<QString> createdUnparsed, updatedUnparsed;
    bool operator==(const Snapshot&) const = default;
};

// The values are matched to the fields by position. Several neighbours share a type, so swapping
// two would still compile.
Snapshot snapshot(const Campaign& c)
{
    return {c.uuid,
            c.name,
            c.notes,
            c.dataJson,
            c.createdAt.microsSinceEpoch(),
            c.updatedAt.microsSinceEpoch(),
            c.createdAtUnparsed,
            c.updatedAtUnparsed};
}

// Keeps the order, so comparing two lists also checks how they are sorted.
std::vector<Snapshot> snapshots(const std::vector<Campaign>& campaigns)
{
    std::vector<Snapshot> out;
    for (const Campaign& c : campaigns)
        out.push_back(snapshot(c));
    return out;
}

// GoogleTest finds this by its name and argument type and uses it in failure messages. The
// document is cut to 40 characters to keep them short.
void PrintTo(const Snapshot& s, std::ostream* out)
{
    *out << s.name.toStdString() << ": " << s.dataJson.left(40).toStdString();
}

// Starts a query of its own and returns its first result. start() must have filled the result by
// the time it returns, as nothing is drained here. The plain auto returns a copy, which outlives
// the query that ends with this call.
template <typename Query> auto freshResult(Query query)
{
    query->start();
    return query->result();
}

// Three campaigns with a list watcher and a single-row watcher. campaigns[1] is the marker row:
// tests change it only past the store, so its note tells whether the list was read again.
struct Watched : StoreFixture
{
    Watched()
    {
        for (const char* name : {"Bravo", "alpha", "Charlie"})
            campaigns.push_back(db->createCampaign(QString::fromUtf8(name), QString(), QStringLiteral("{}")));
        list = db->watchCampaigns();
        one = db->watchCampaign(campaigns[0].uuid);
        list->start();
        one->start();
        // Delivers the events of the creations now, so they do not add to the result counts a test
        // takes later.
        drainEvents();
    }

    // Both watchers hold what reading the store now would give.
    void expectFresh()
    {
        EXPECT_EQ(snapshots(list->result()), snapshots(freshResult(db->watchCampaigns())));
        ASSERT_TRUE(one->result().has_value());
        EXPECT_EQ(snapshot(*one->result()), snapshot(*freshResult(db->watchCampaign(campaigns[0].uuid))));
    }

    // A note written behind the store's back: it shows only in a watcher that read again.
    void writeUnannounced()
    {
        // Plain SQL does not go through the store's announcements, so no watcher learns of this
        // write by itself.
        Statement(db->ready(), "UPDATE campaigns SET notes = 'unannounced' WHERE uuid = ?")
            .bindAll(campaigns[1].uuid)
            .run();
    }

    // Needed before expectFresh() when the list was patched: it still holds the empty note, while
    // a fresh read would find the marker.
    void undoUnannounced()
    {
        Statement(db->ready(), "UPDATE campaigns SET notes = '' WHERE uuid = ?")
            .bindAll(campaigns[1].uuid)
            .run();
    }

    // Looks at the result already held and reads nothing. It is also false when the marker row is
    // missing from the list.
    bool readAgain() const
    {
        for (const Campaign& c : list->result()) {
            if (c.uuid == campaigns[1].uuid)
                return c.notes == QLatin1String("unannounced");
        }
        return false;
    }

    // These are destroyed before the base fixture, so the watchers are gone before the store they
    // watch.
    std::vector<Campaign> campaigns;
    std::unique_ptr<LiveQuery<std::vector<Campaign>>> list;
    std::unique_ptr<LiveQuery<std::optional<Campaign>>> one;
};

TEST(ScopedChanges, HubSavesReachWatchersExactlyAsStored)
{
    Watched w;
    // Comes after the watchers have settled, so from here on the marker can enter the list only
    // through another read.
    w.writeUnannounced();
    const int before = w.list->resultCount();
    // Two saves of one row and one of another in the same turn, with text SQLite stores as
    // several bytes per character.
    w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"a\":\"é ✓ \U0001D518\"}"));
    // The saves get different update times, so a patch that used one time for all of them would
    // differ from the fresh read.
    w.clock.advanceMillis(5000);
    w.db->saveCampaign(w.campaigns[2], QStringLiteral("{\"c\":1}"));
    w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"a\":2}"));
    drainEvents();
    EXPECT_FALSE(w.readAgain()) << "the other rows were kept, not read";
    // One result per announced change to the campaigns; the outbox row each save queues is
    // another table's.
    EXPECT_EQ(w.list->resultCount(), before + 3);
    // Both saves of the first row are applied in order, so the later document stands.
    EXPECT_EQ(w.one->result()->dataJson, QStringLiteral("{\"a\":2}"));

    // Delivered changes are let go (with the documents they carried); the next save is
    // still taken as written.
    w.db->saveCampaign(w.campaigns[2], QStringLiteral("{\"c\":2}"));
    drainEvents();
    EXPECT_FALSE(w.readAgain());
    w.undoUnannounced();
    w.expectFresh();
}

TEST(ScopedChanges, WatchersReadAgainWhenAChangeCannotBeTaken)
{
    // In each case the values in memory may not be what the store ends up holding, or can no
    // longer be followed one by one, so reading again is the only correct answer.
    const std::vector<std::pair<const char*, std::function<void(Watched&)>>> cases = {
        {"a change to anything", [](Watched& w) { w.db->notify(); }},
        {"a save inside a transaction",
         [](Watched& w) {
             // Until COMMIT the save can still be undone, so its values cannot be passed on as
             // written.
             execSql(w.db->ready(), "BEGIN");
             w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"kept\":true}"));
             execSql(w.db->ready(), "COMMIT");
         }},
        {"text that is not well-formed UTF-16",
         [](Watched& w) {
             // A lone surrogate has no UTF-8 form, so the text that is stored differs from the
             // string that was handed in.
             w.db->saveCampaign(w.campaigns[0], QString(QChar(0xD800)) + QStringLiteral("{}"));
         }},
        {"more changes than are remembered",
         [](Watched& w) {
             // All 100 saves happen before the events are drained, so they pile up undelivered.
             for (int i = 0; i < 100; ++i)
                 w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"n\":%1}").arg(i));
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        // Each case gets a new store, so a read caused by one cannot hide a missing read in the
        // next.
        Watched w;
        w.writeUnannounced();
        change(w);
        drainEvents();
        EXPECT_TRUE(w.readAgain());
        // No undo is needed here: the watchers have read the marker, as the fresh query does.
        w.expectFresh();
    }
}

TEST(ScopedChanges, ASaveRolledBackWithItsTransactionReachesNoWatcher)
{
    Watched w;
    const int before = w.list->resultCount();
    execSql(w.db->ready(), "BEGIN");
    w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"lost\":true}"));
    execSql(w.db->ready(), "ROLLBACK");
    drainEvents();
    // The count must stand still: a delivery of the old values would already be wrong, since
    // nothing changed.
    EXPECT_EQ(w.list->resultCount(), before);
    w.expectFresh();
}

// What a character record holds, for comparing a kept result with a fresh read.
QString characterText(const Character& c)
{
    // The times are compared in microseconds. The text of an update time that could not be parsed
    // is added at the end, so two records differing only there still differ.
    return QStringLiteral("%1|%2|%3|%4%5%6|%7|%8|%9")
               .arg(c.id)
               .arg(c.uuid, c.name)
               .arg(c.isNpc)
               .arg(c.isFavorite)
               .arg(c.isArchived)
               .arg(c.sheetJson)
               .arg(c.createdAt.microsSinceEpoch())
               .arg(c.updatedAt.microsSinceEpoch()) +
           c.updatedAtUnparsed.value_or(QString());
}

// The order is kept, so a row in the wrong place fails the comparison.
QStringList characterTexts(const std::vector<Character>& characters)
{
    QStringList out;
    for (const Character& c : characters)
        out << characterText(c);
    return out;
}

// The name is part of the sheet. A test that expects its save to be patched in must pass the
// hero's current name, as a different one makes it a renaming save.
SheetData sheetWith(const QString& name, const QString& notes)
{
    SheetData sheet;
    sheet.overview()["name"] = name.toStdString();
    sheet.notes()["backstory"] = notes.toStdString();
    return sheet;
}

// Heroes in a list of player characters, an NPC sheet and an archived one, watched the
// ways the screens watch them.
struct WatchedSheets : StoreFixture
{
    // heroes[0] is Bryn, heroes[1] ada and heroes[2] Cole, in the order of creation, not of the
    // list. ada is the marker row. The queries are, by index, active player characters, NPCs and
    // archived player characters.
    WatchedSheets()
    {
        for (const char* name : {"Bryn", "ada", "Cole"}) {
            SheetData sheet;
            heroes.push_back(db->createCharacter(false, QString::fromUtf8(name), sheet));
        }
        SheetData npcSheet;
        db->createCharacter(true, QStringLiteral("Warden"), npcSheet);
        SheetData archivedSheet;
        // Archived, so it belongs to the third query and not to the first.
        db->archiveCharacter(db->createCharacter(false, QStringLiteral("Old"), archivedSheet));
        queries.push_back(db->watchCharacters(false));
        queries.push_back(db->watchCharacters(true));
        queries.push_back(db->watchArchivedCharacters(false));
        for (auto& query : queries)
            query->start();
        one = db->watchCharacter(heroes[0].uuid);
        one->start();
        drainEvents();
    }

    // All four watchers are checked, so a change patched into a list it does not belong to shows
    // up as well.
    void expectFresh()
    {
        EXPECT_EQ(characterTexts(queries[0]->result()),
                  characterTexts(freshResult(db->watchCharacters(false))));
        EXPECT_EQ(characterTexts(queries[1]->result()),
                  characterTexts(freshResult(db->watchCharacters(true))));
        EXPECT_EQ(characterTexts(queries[2]->result()),
                  characterTexts(freshResult(db->watchArchivedCharacters(false))));
        ASSERT_TRUE(one->result().has_value());
        EXPECT_EQ(characterText(*one->result()),
                  characterText(*freshResult(db->watchCharacter(heroes[0].uuid))));
    }

    // A sheet written behind the store's back: it shows only in a list that read again.
    void writeUnannounced(const char* sheetJson)
    {
        // Takes the sheet as an argument because the same method sets the marker and later puts
        // the original back.
        Statement(db->ready(), "UPDATE characters SET sheet_json = ? WHERE uuid = ?")
            .bindAll(QString::fromUtf8(sheetJson), heroes[1].uuid)
            .run();
    }

    // The sheet the unannounced writes replace.
    QString storedSheet()
    {
        // Call it before the marker is written, otherwise the marker is what gets saved. A missing
        // row gives a null string.
        Statement statement(db->ready(), "SELECT sheet_json FROM characters WHERE uuid = ?");
        statement.bindAll(heroes[1].uuid);
        return statement.step() ? statement.column(0).toText() : QString();
    }

    // Compares the whole sheet with this exact text, so a test must write the marker character for
    // character.
    bool readAgain() const
    {
        for (const Character& c : queries[0]->result()) {
            if (c.uuid == heroes[1].uuid)
                return c.sheetJson == QLatin1String("{\"unannounced\":1}");
        }
        return false;
    }

    // Filled in order of creation. As in the campaign fixture, the watchers go before the store
    // does.
    std::vector<Character> heroes;
    std::vector<std::unique_ptr<LiveQuery<std::vector<Character>>>> queries;
    std::unique_ptr<LiveQuery<std::optional<Character>>> one;
};

TEST(ScopedChanges, SheetSavesReachCharacterWatchersExactlyAsStored)
{
    WatchedSheets w;
    const QString stored = w.storedSheet();
    w.writeUnannounced("{\"unannounced\":1}");
    const int before = w.queries[0]->resultCount();
    // The name stays "Bryn", so the row keeps its place and the save can be taken as written. The
    // notes mix characters of two, three and four UTF-8 bytes to test the stored text.
    w.db->saveCharacter(w.heroes[0], sheetWith(QStringLiteral("Bryn"), QStringLiteral("é ✓ \U0001D518")));
    w.clock.advanceMillis(5000);
    w.db->saveCharacter(w.heroes[2], sheetWith(QStringLiteral("Cole"), QStringLiteral("two")));
    drainEvents();
    EXPECT_FALSE(w.readAgain()) << "the other rows were kept, not read";
    // Two saves give two results, even though both are delivered in one drain.
    EXPECT_EQ(w.queries[0]->resultCount(), before + 2);
    EXPECT_TRUE(w.one->result()->sheetJson.contains(QStringLiteral("é ✓")));
    // The original sheet goes back first, as the list still holds it. The temporary byte array
    // lives until the call ends, and the text is copied inside it.
    w.writeUnannounced(stored.toUtf8().constData());
    w.expectFresh();
}

// Guards against a row position remembered from an earlier delivery.
TEST(ScopedChanges, ASaveAfterTheListWasReadAgainPatchesItsOwnRow)
{
    WatchedSheets w;
    w.db->saveCharacter(w.heroes[2], sheetWith(QStringLiteral("Cole"), QStringLiteral("one")));
    drainEvents();
    // Read again with a row before every hero: each of them is one place further down.
    SheetData sheet;
    // The list goes from ada, Bryn, Cole to Abe, ada, Bryn, Cole, so Cole moves from index 2 to 3.
    // A patch at the old index would overwrite Bryn.
    w.db->createCharacter(false, QStringLiteral("Abe"), sheet);
    drainEvents();
    const QString stored = w.storedSheet();
    // Written only after that second read has been delivered, otherwise the list would hold the
    // marker already.
    w.writeUnannounced("{\"unannounced\":1}");
    w.db->saveCharacter(w.heroes[2], sheetWith(QStringLiteral("Cole"), QStringLiteral("two")));
    w.db->saveCharacter(w.heroes[0], sheetWith(QStringLiteral("Bryn"), QStringLiteral("three")));
    drainEvents();
    EXPECT_FALSE(w.readAgain()) << "the saves were patched in, not read";
    w.writeUnannounced(stored.toUtf8().constData());
    w.expectFresh();
}

TEST(ScopedChanges, AFavouriteMovesItsRowWhereAFreshReadPutsItWithoutReadingAgain)
{
    // The marker row is ada, who is toggled too. The patch must take only her flag: had it taken
    // the stored sheet along, readAgain() would be true.
    WatchedSheets w;
    const QString stored = w.storedSheet();
    w.writeUnannounced("{\"unannounced\":1}");
    const auto names = [&w] {
        QStringList out;
        for (const Character& c : w.queries[0]->result())
            out << c.name;
        return out;
    };
    // Fetches the record anew each time, so the toggle starts from the flag as it now stands and
    // not from the copy made at creation. Draining after each call delivers the moves one at a
    // time.
    const auto toggle = [&w](const QString& uuid) {
        w.db->toggleFavorite(*w.db->characterByUuid(uuid));
        drainEvents();
    };
    ASSERT_EQ(names(), (QStringList{"ada", "Bryn", "Cole"}));
    // Cole becomes the only favourite and moves from the end to the front, ahead of ada and Bryn.
    toggle(w.heroes[2].uuid);
    EXPECT_EQ(names(), (QStringList{"Cole", "ada", "Bryn"}));
    toggle(w.heroes[1].uuid);
    EXPECT_EQ(names(), (QStringList{"ada", "Cole", "Bryn"})) << "favourites by name, ignoring case";
    // ada is now the only favourite. The order equals the first one, but Cole had to move back
    // behind Bryn.
    toggle(w.heroes[2].uuid);
    EXPECT_EQ(names(), (QStringList{"ada", "Bryn", "Cole"}));
    // A row the active lists do not hold: the archived list takes the flag in place.
    toggle(w.queries[2]->result().at(0).uuid);
    EXPECT_FALSE(w.readAgain()) << "the favourites were patched in, not read";
    w.writeUnannounced(stored.toUtf8().constData());
    w.expectFresh();
}

TEST(ScopedChanges, CharacterWatchersReadAgainWhenASaveCannotBeTaken)
{
    // Both cases can change which rows the list holds or where they stand, which new values for
    // one row do not settle.
    const std::vector<std::pair<const char*, std::function<void(WatchedSheets&)>>> cases = {
        {"a renaming save, which may move the row",
         [](WatchedSheets& w) { w.db->saveCharacter(w.heroes[0], sheetWith(QStringLiteral("Aaron"), {})); }},
        {"a new character",
         [](WatchedSheets& w) {
             SheetData sheet;
             w.db->createCharacter(false, QStringLiteral("Dana"), sheet);
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        WatchedSheets w;
        const QString stored = w.storedSheet();
        w.writeUnannounced("{\"unannounced\":1}");
        change(w);
        drainEvents();
        EXPECT_TRUE(w.readAgain());
        // The lists have read the marker by now, so restoring the sheet past the store leaves them
        // out of date until the change to the characters table is announced. The drain then
        // delivers it.
        w.writeUnannounced(stored.toUtf8().constData());
        w.db->notify({StoreTable::characters});
        drainEvents();
        w.expectFresh();
    }
}

// What a session record holds, for comparing a kept result with a fresh read.
QString sessionText(const CalendarSession& s)
{
    // A null string and an empty one give the same text here, so the comparison does not tell them
    // apart.
    return QStringList{QString::number(s.id),
                       s.uuid,
                       s.title,
                       QString::number(s.startsAt.microsSinceEpoch()),
                       s.notes,
                       s.gmNotes,
                       s.summary,
                       s.recap,
                       s.location,
                       s.linksJson,
                       QString::number(s.linkCount),
                       QString::number(s.starsWishesPrompted),
                       QString::number(s.starsWishesCount)}
        .join(QLatin1Char('|'));
}

// Keeps the list's order, so the comparison covers sorting too.
QStringList sessionTexts(const std::vector<CalendarSession>& sessions)
{
    QStringList out;
    for (const CalendarSession& s : sessions)
        out << sessionText(s);
    return out;
}

// Three sessions in the calendar's list, watched as the screens watch it.
struct WatchedSessions : StoreFixture
{
    WatchedSessions()
    {
        // 86,400,000,000 microseconds are one day, so day 3 starts on 4 January 1970. The days are
        // created out of order: sessions[0] is Day 3, sessions[1] Day 1 and sessions[2] Day 2.
        for (int day : {3, 1, 2})
            sessions.push_back(db->createSession(std::nullopt, std::nullopt, QString(),
                                                 Timestamp::fromUtcMicros(day * 86'400'000'000LL),
                                                 QStringLiteral("Day %1").arg(day)));
        list = db->watchSessions();
        list->start();
        drainEvents();
    }

    // Compares the held list with a query started now; it changes nothing in the watcher.
    void expectFresh()
    {
        EXPECT_EQ(sessionTexts(list->result()), sessionTexts(freshResult(db->watchSessions())));
    }

    // A place written behind the store's back: it shows only in a list that read again.
    void writeUnannounced(const char* location)
    {
        // The location serves as the marker because the edits in these tests leave it alone.
        // sessions[1] is the marker row and is not edited through the store.
        Statement(db->ready(), "UPDATE calendar_sessions SET location = ? WHERE uuid = ?")
            .bindAll(QString::fromUtf8(location), sessions[1].uuid)
            .run();
    }

    // Checks the list as last delivered, without causing a read.
    bool readAgain() const
    {
        for (const CalendarSession& s : list->result()) {
            if (s.uuid == sessions[1].uuid)
                return s.location == QLatin1String("unannounced");
        }
        return false;
    }

    // sessions keeps the order of creation, which differs from the order of the dates.
    std::vector<CalendarSession> sessions;
    std::unique_ptr<LiveQuery<std::vector<CalendarSession>>> list;
};

TEST(ScopedChanges, SessionEditsReachTheSessionListExactlyAsStored)
{
    WatchedSessions w;
    w.writeUnannounced("unannounced");
    const int before = w.list->resultCount();
    AppDatabase::SessionChanges notes;
    notes.notes = QStringLiteral("é ✓ \U0001D518");
    notes.gmNotes = QStringLiteral("secret");
    // Across the three edits the third argument takes each of its forms once: none, true and
    // false.
    w.db->updateSession(w.sessions[0].id, w.sessions[0].uuid, std::nullopt, notes);
    AppDatabase::SessionChanges links;
    links.linksJson = QStringLiteral("{\"links\":[1]}");
    links.linkCount = 1;
    w.db->updateSession(w.sessions[2].id, w.sessions[2].uuid, true, links);
    AppDatabase::SessionChanges recap;
    recap.summary = QStringLiteral("sum");
    recap.recap = QString();
    // Edits the same row as the first call, in the same turn, so this patch has to build on the
    // earlier one and not on the row as it was first read.
    w.db->updateSession(w.sessions[0].id, w.sessions[0].uuid, false, recap);
    drainEvents();
    EXPECT_FALSE(w.readAgain()) << "the other rows were kept, not read";
    // One result for each of the three edits.
    EXPECT_EQ(w.list->resultCount(), before + 3);
    // The list still holds the place as it was before the marker, so the store is put back before
    // the two are compared.
    w.writeUnannounced("");
    w.expectFresh();
}

TEST(ScopedChanges, TheSessionListReadsAgainWhenAnEditCannotBeTaken)
{
    AppDatabase::SessionChanges notes;
    notes.notes = QStringLiteral("n");
    const std::vector<std::pair<const char*, std::function<void(WatchedSessions&)>>> cases = {
        {"a row found by its id alone",
         [notes](WatchedSessions& w) {
             // No row has the uuid "gone", so the edit finds its row by id. The uuid passed in
             // then does not name the row that changed, and a watcher cannot match it.
             w.db->updateSession(w.sessions[0].id, QStringLiteral("gone"), true, notes);
         }},
        {"text that is not well-formed UTF-16",
         [](WatchedSessions& w) {
             AppDatabase::SessionChanges broken;
             // As with campaigns, a lone surrogate cannot be stored as it is, so the string in
             // memory is not what a read returns.
             broken.notes = QString(QChar(0xD800)) + QStringLiteral("n");
             w.db->updateSession(w.sessions[0].id, w.sessions[0].uuid, std::nullopt, broken);
         }},
        {"an edit inside a transaction",
         [notes](WatchedSessions& w) {
             // The edit is final only at COMMIT, so its values cannot be handed on when it is
             // made.
             execSql(w.db->ready(), "BEGIN");
             w.db->updateSession(w.sessions[0].id, w.sessions[0].uuid, std::nullopt, notes);
             execSql(w.db->ready(), "COMMIT");
         }},
        {"a new session",
         [](WatchedSessions& w) {
             // Adds a row the list has not seen, dated before the other three.
             w.db->createSession(std::nullopt, std::nullopt, QString(), Timestamp::fromUtcMicros(0),
                                 QStringLiteral("First"));
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        WatchedSessions w;
        w.writeUnannounced("unannounced");
        change(w);
        drainEvents();
        EXPECT_TRUE(w.readAgain());
        // The marker stays in place: the list has just read it, so it matches a fresh read.
        w.expectFresh();
    }
}

// The counterpart to patching: a change to one table must leave queries over other tables alone,
// while a change to anything must reach them.
TEST(ScopedChanges, QueriesOverOtherTablesKeepTheirResultUntilTheirTableChanges)
{
    Watched w;
    auto characters = w.db->watchCharacters();
    characters->start();
    // Inserts past the store, so the row is there but no change to characters is announced.
    const auto sneakIn = [&w](const char* uuid) {
        Statement(w.db->ready(), "INSERT INTO characters (uuid, name, is_npc, is_favorite, is_archived, "
                                 "sheet_json, created_at, updated_at) VALUES (?, 'Sneak', 0, 0, 0, '{}', "
                                 "'2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z')")
            .bindAll(QString::fromUtf8(uuid))
            .run();
    };
    sneakIn("c-1");
    w.db->saveCampaign(w.campaigns[0], QStringLiteral("{\"x\":1}"));
    drainEvents();
    // The result was empty at the start, as this fixture creates no characters. It stays empty
    // although the table now has a row, so the query was not run again.
    EXPECT_TRUE(characters->result().empty()) << "a campaign save does not read characters again";
    // Without a table named, the change counts for all of them, and the row inserted earlier
    // appears.
    w.db->notify();
    drainEvents();
    EXPECT_EQ(characters->result().size(), 1u);
}

} // namespace
} // namespace rurevuru::test
