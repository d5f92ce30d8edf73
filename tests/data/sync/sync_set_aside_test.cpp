#include "data/store/app_database.h"
#include "data/sync/flush_refusals.h"
#include "data/sync/push_limits.h"
#include "data/sync/sync_fixture.h"

#include <algorithm>
#include <ostream>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace rurevuru::test {
namespace {

// Counts the statements run on the store whose text, with their values bound, holds the
// quoted value: every read of a row by that identifier.
class StatementsNaming
{
public:
    StatementsNaming(sqlite3* db, const QByteArray& value)
        : m_db(db), m_value("'" + value.toStdString() + "'")
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementsNaming::traced, this);
    }
    ~StatementsNaming() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementsNaming(const StatementsNaming&) = delete;
    StatementsNaming& operator=(const StatementsNaming&) = delete;

    int count() const { return m_count; }

private:
    static int traced(unsigned, void* self, void* statement, void*)
    {
        auto* me = static_cast<StatementsNaming*>(self);
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && std::string_view(sql).find(me->m_value) != std::string_view::npos)
            ++me->m_count;
        sqlite3_free(sql);
        return 0;
    }

    sqlite3* m_db;
    std::string m_value;
    int m_count = 0;
};

// A character with this sheet, queued.
void queueSheet(SyncFixture& s, const QString& uuid, const QString& name, const QString& sheet)
{
    runSql(*s.db,
           "INSERT INTO characters (uuid, name, sheet_json, created_at, updated_at) "
           "VALUES (?, ?, ?, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')",
           uuid, name, sheet);
    s.db->enqueueOutbox("character", uuid);
}

// The character “Tome of Everything” (“big”), too large for any push, queued.
void queueTooLarge(SyncFixture& s)
{
    queueSheet(s, "big", "Tome of Everything",
               QStringLiteral(R"({"notes":"%1"})").arg(QString(push_limits::maxBodyBytes + 1, 'x')));
}

// One row too large for any push, queued between small ones: the small ones go, the user
// is told once which record and what to do, and later flushes leave it alone until it
// changes.
TEST(SyncSetAside, ARowTooLargeForAnyPushIsToldOnceAndNotEncodedAgain)
{
    SyncFixture s;
    s.queueCharacter("c-1");
    queueTooLarge(s);
    s.queueCharacter("c-2");
    s.timers.advance(800ms);
    // Reading and measuring a row of 32 MB takes a loaded machine many seconds: the wait
    // only guards against a flush that never ends.
    ASSERT_TRUE(QTest::qWaitFor([&s] { return !s.sync->flushing(); }, 300'000));
    EXPECT_EQ(everyPushedUuid(s), QStringList({"c-1", "c-2"}));
    ASSERT_EQ(s.notices.size(), 1);
    EXPECT_TRUE(s.notices[0].contains(QString::fromUtf8("the character \u201CTome of Everything\u201D")))
        << s.notices[0].toStdString();
    EXPECT_TRUE(s.notices[0].startsWith("Too large to sync")) << s.notices[0].toStdString();
    EXPECT_TRUE(s.notices[0].contains("Shorten it or split it")) << s.notices[0].toStdString();
    EXPECT_EQ(s.outboxCount(), 1) << "kept, not deleted";
    EXPECT_FALSE(s.sync->retryPending());

    // Later flushes: no push carries it, none is sent for it alone, nobody is told again,
    // and the row is never read or encoded again.
    for (const bool withAnother : {true, false}) {
        SCOPED_TRACE(withAnother ? "beside another change" : "alone");
        s.server.clearRequests();
        if (withAnother)
            s.queueCharacter("c-3");
        const StatementsNaming readsOfIt(s.db->ready(), "big");
        EXPECT_TRUE(s.finish(s.sync->flush()));
        EXPECT_EQ(readsOfIt.count(), 0) << "a row set aside is encoded again";
        EXPECT_EQ(everyPushedUuid(s), withAnother ? QStringList({"c-3"}) : QStringList());
        EXPECT_EQ(s.notices.size(), 1);
        EXPECT_EQ(s.outboxCount(), 1);
    }

    // Shortened, it is a new change, and it goes.
    runSql(*s.db, "UPDATE characters SET sheet_json = '{}' WHERE uuid = 'big'");
    s.db->enqueueOutbox("character", "big");
    s.server.clearRequests();
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(everyPushedUuid(s), QStringList({"big"}));
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(s.notices.size(), 1);
}

// The server refuses a whole push for one entry it names: that entry is set aside and the
// user told, the rest goes at once, and the entry is tried again only once it changed.
TEST(SyncSetAside, AnEntryTheServerRefusesByNameDoesNotHoldTheRest)
{
    SyncFixture s;
    s.queueCharacter("c-1");
    s.queueCharacter("c-2");
    s.queueCharacter("c-3");
    s.server.scriptOnce(
        "push", ScriptedReply::json(400, Json{{"ok", false},
                                              {"error", "characters c-2: nested too deeply."},
                                              {"entry", Json{{"list", "characters"}, {"uuid", "c-2"}}}}));
    s.elapse(800ms);
    ASSERT_EQ(s.server.requestsTo("push").size(), 2);
    EXPECT_EQ(s.pushedUuids(0), QStringList({"c-1", "c-2", "c-3"}));
    EXPECT_EQ(s.pushedUuids(1), QStringList({"c-1", "c-3"}));
    const std::vector<RowMap> left = s.db->pendingOutbox();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(columnOf(left.front(), "entity_uuid").toText(), "c-2");
    ASSERT_EQ(s.notices.size(), 1);
    EXPECT_TRUE(s.notices[0].contains(QString::fromUtf8("the character \u201Cc-2\u201D")))
        << s.notices[0].toStdString();
    EXPECT_TRUE(s.notices[0].contains("nested too deeply")) << s.notices[0].toStdString();
    EXPECT_EQ(s.pulls, 1);
    EXPECT_FALSE(s.sync->retryPending());

    s.server.clearRequests();
    s.queueCharacter("c-4");
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(everyPushedUuid(s), QStringList({"c-4"}));
    EXPECT_EQ(s.notices.size(), 1);

    // A controller made again (the next start) still leaves it alone.
    s.sync.reset();
    s.makeSync();
    s.server.clearRequests();
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(s.endpoints(), QStringList({"ping"}));

    s.db->enqueueOutbox("character", "c-2");
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(everyPushedUuid(s), QStringList({"c-2"}));
    EXPECT_EQ(s.outboxCount(), 0);
}

// A key longer than the server accepts makes it refuse every push that carries it: such a
// row is set aside before any push, and the rest goes.
TEST(SyncSetAside, ARowWhoseKeyTheServerWouldRefuseIsSetAsideBeforeAnyPush)
{
    SyncFixture s;
    const QString longKey(push_limits::maxKeyBytes + 1, 'k');
    s.queueCharacter("c-1");
    s.queueCharacter(longKey);
    s.elapse(800ms);
    EXPECT_EQ(everyPushedUuid(s), QStringList({"c-1"}));
    EXPECT_EQ(s.outboxCount(), 1);
    ASSERT_EQ(s.notices.size(), 1);
    EXPECT_TRUE(s.notices[0].contains("identifier is longer than the server accepts"))
        << s.notices[0].toStdString();
    s.server.clearRequests();
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(s.endpoints(), QStringList({"ping"}));
    EXPECT_EQ(s.notices.size(), 1);
}

// A refusal naming an entry that the refused push did not carry (never queued, of another
// kind, a list the client never sends) sets nothing aside: the push failed, and is tried
// again as a whole.
TEST(SyncSetAside, ARefusalNamingNoEntryOfThePushSetsNothingAside)
{
    struct Case
    {
        const char* name;
        const char* list;
        const char* uuid;
    };
    const Case cases[] = {
        {"never queued", "characters", "c-9"},
        {"a queued key of another kind", "npcs", "c-2"},
        {"a list the client never sends", "monsters", "c-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyncFixture s;
        s.queueCharacter("c-1");
        s.queueCharacter("c-2");
        s.server.scriptOnce(
            "push", ScriptedReply::json(400, Json{{"ok", false},
                                                  {"error", "Refused."},
                                                  {"entry", Json{{"list", c.list}, {"uuid", c.uuid}}}}));
        s.elapse(800ms);
        EXPECT_EQ(s.server.requestsTo("push").size(), 1);
        EXPECT_EQ(s.outboxCount(), 2);
        EXPECT_EQ(s.db->getSetting("sync_set_aside"), QString());
        EXPECT_TRUE(s.notices.isEmpty()) << s.notices.join('\n').toStdString();
        EXPECT_TRUE(s.sync->retryPending());

        s.elapse(1s);
        EXPECT_EQ(everyPushedUuid(s), QStringList({"c-1", "c-2", "c-1", "c-2"}));
        EXPECT_EQ(s.outboxCount(), 0);
    }
}

// A few entries refused by name and a row too large for any push in one flush: each is set
// aside, and the user gets one message naming them all.
TEST(SyncSetAside, WhatOneFlushSetsAsideIsToldInOneMessage)
{
    SyncFixture s;
    queueTooLarge(s);
    for (const char* uuid : {"c-1", "bad-1", "bad-2", "c-2"})
        s.queueCharacter(uuid);
    s.server.script("push", [](const RecordedRequest& request) {
        const Json payload = request.json();
        for (const Json& entry : json::member(payload, "characters")) {
            const std::string uuid = entry["uuid"].get<std::string>();
            if (uuid.rfind("bad-", 0) == 0)
                return ScriptedReply::json(400,
                                           Json{{"ok", false},
                                                {"error", "characters " + uuid + ": nested too deeply."},
                                                {"entry", Json{{"list", "characters"}, {"uuid", uuid}}}});
        }
        return ScriptedReply::json(200, Json{{"ok", true}});
    });
    s.timers.advance(800ms);
    ASSERT_TRUE(QTest::qWaitFor([&s] { return !s.sync->flushing(); }, 300'000));
    EXPECT_EQ(s.server.requestsTo("push").last().json()["characters"].size(), 2u);
    EXPECT_EQ(s.outboxCount(), 3);
    ASSERT_EQ(s.notices.size(), 1) << s.notices.join('\n').toStdString();
    const QString said = s.notices[0];
    EXPECT_TRUE(said.startsWith("Too large to sync: the character")) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8("Also kept on this device only, not synced: the character "
                                                "\u201Cbad-1\u201D and the character \u201Cbad-2\u201D.")))
        << said.toStdString();
}

// --- What the server refuses by name ---

// A character the local server refuses by name: its sheet is nested deeper than any pull
// could read back.
void queueBroken(SyncFixture& s, const QString& uuid, const QString& name)
{
    const int depth = 504;
    const QString sheet =
        QStringLiteral(R"({"notes":)") + QString(depth, '[') + QString(depth, ']') + QLatin1Char('}');
    queueSheet(s, uuid, name, sheet);
}

// The characters the server holds for the account, by identifier.
QStringList storedCharacters(SyncFixture& s)
{
    QStringList uuids;
    const Json snapshot = s.server.service().snapshotOf(s.user.uuid);
    for (const Json& entry : json::member(snapshot, "characters"))
        uuids << json::textOf(json::member(entry, "uuid"));
    uuids.sort();
    return uuids;
}

QStringList outboxKeys(SyncFixture& s)
{
    QStringList keys;
    for (const RowMap& row : s.db->pendingOutbox())
        keys << columnOf(row, "entity_uuid").textForm();
    keys.sort();
    return keys;
}

// A server that refuses each push for its first character, whatever it carries.
void refuseEverything(SyncFixture& s)
{
    s.server.script("push", [](const RecordedRequest& request) {
        const Json payload = request.json();
        const Json& first = json::member(payload, "characters").at(0);
        return ScriptedReply::json(400,
                                   Json{{"ok", false},
                                        {"error", "This account is read-only."},
                                        {"entry", Json{{"list", "characters"}, {"uuid", first["uuid"]}}}});
    });
}

// Two valid rows around four the server refuses by name: one flush takes the valid ones
// to the server, keeps the four on this device and names them in one message that offers
// to send them again; later flushes neither push nor name them again.
TEST(SyncRefusals, FourBrokenRecordsNeverHoldBackTheValidOnes)
{
    SyncFixture s;
    s.queueCharacter("ok-1");
    for (int i = 1; i <= 4; ++i)
        queueBroken(s, QStringLiteral("bad-%1").arg(i), QStringLiteral("Broken %1").arg(i));
    s.queueCharacter("ok-2");
    s.elapse(800ms);

    EXPECT_EQ(storedCharacters(s), QStringList({"ok-1", "ok-2"}));
    EXPECT_EQ(outboxKeys(s), QStringList({"bad-1", "bad-2", "bad-3", "bad-4"})) << "kept, not deleted";
    EXPECT_LE(s.server.requestsTo("push").size(), 7);
    ASSERT_EQ(s.told.size(), 1u) << s.notices.join('\n').toStdString();
    const SyncNotice& notice = s.told.front();
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(notice.text.contains(QString::fromUtf8("the character \u201CBroken %1\u201D").arg(i)))
            << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains("nested too deeply")) << notice.text.toStdString();
    EXPECT_TRUE(notice.offersSendAgain);
    EXPECT_EQ(notice.refusedRows.size(), 4u);
    EXPECT_EQ(s.pulls, 1);
    EXPECT_FALSE(s.sync->retryPending());

    s.server.clearRequests();
    s.queueCharacter("ok-3");
    s.elapse(800ms);
    EXPECT_EQ(everyPushedUuid(s), QStringList({"ok-3"}));
    EXPECT_EQ(s.told.size(), 1u) << "named once";
}

// Where the valid records stand among the broken ones, one letter a row, oldest first:
// "B" a character the server refuses by name, "C" a valid character, "N" a valid NPC.
struct RefusalLayout
{
    const char* name;
    std::string rows;
};

void PrintTo(const RefusalLayout& layout, std::ostream* out)
{
    *out << layout.name;
}

class BrokenBeside : public ::testing::TestWithParam<RefusalLayout>
{
};

// However many broken records stand before, after or around the valid ones, one flush
// takes every valid one to the server, at no more than one push per broken record beside
// it, and the broken ones stay on this device, named once, to be sent again.
TEST_P(BrokenBeside, ValidRecordsReachTheServerInOneFlush)
{
    const std::string& layout = GetParam().rows;
    SyncFixture s;
    QStringList valid;
    QStringList validNpcs;
    QStringList broken;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const QString uuid = QStringLiteral("%1-%2").arg(QChar::fromLatin1(layout[i])).arg(i);
        if (layout[i] == 'B') {
            queueBroken(s, uuid, uuid);
            broken << uuid;
        } else if (layout[i] == 'N') {
            runSql(*s.db,
                   "INSERT INTO npcs (uuid, name, is_lite, data_json, created_at, updated_at) "
                   "VALUES (?, ?, 0, '{}', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')",
                   uuid, uuid);
            s.db->enqueueOutbox("npc", uuid);
            validNpcs << uuid;
        } else {
            s.queueCharacter(uuid);
            valid << uuid;
        }
    }
    s.elapse(800ms);

    QStringList storedNpcs;
    const Json snapshot = s.server.service().snapshotOf(s.user.uuid);
    for (const Json& entry : json::member(snapshot, "npcs"))
        storedNpcs << json::textOf(json::member(entry, "uuid"));
    storedNpcs.sort();
    valid.sort();
    broken.sort();
    EXPECT_EQ(storedCharacters(s), valid);
    EXPECT_EQ(storedNpcs, validNpcs);
    EXPECT_EQ(outboxKeys(s), broken) << "kept, not deleted";
    const QList<RecordedRequest> pushes = s.server.requestsTo("push");
    EXPECT_LE(pushes.size(), broken.size() + valid.size() + validNpcs.size()) << "one push per broken record";
    // A push of several rows goes only before a run of refusals turns to single rows: the
    // broken rows are not sent again and again with all the others.
    const auto several = std::count_if(pushes.begin(), pushes.end(), [](const RecordedRequest& push) {
        const Json payload = push.json();
        return json::member(payload, "characters").size() + json::member(payload, "npcs").size() > 1;
    });
    const auto validCount = valid.size() + validNpcs.size();
    EXPECT_LE(several, (FlushRefusals::beforeProbing + 1) * validCount + FlushRefusals::beforeProbing);
    ASSERT_EQ(s.told.size(), 1u) << s.notices.join('\n').toStdString();
    EXPECT_EQ(s.told[0].refusedRows.size(), std::size_t(broken.size())) << s.told[0].text.toStdString();
    EXPECT_TRUE(s.told[0].offersSendAgain);
    for (const QString& uuid : valid + validNpcs)
        EXPECT_FALSE(s.told[0].text.contains(uuid)) << s.told[0].text.toStdString();
    EXPECT_EQ(s.pulls, 1);
}

std::string rowsOf(std::initializer_list<std::pair<int, char>> runs)
{
    std::string rows;
    for (const auto& [count, letter] : runs)
        rows.append(std::size_t(count), letter);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BrokenBeside,
    ::testing::Values(RefusalLayout{"NpcFirstOneBroken", rowsOf({{1, 'N'}, {1, 'B'}})},
                      RefusalLayout{"NpcFirstFourBroken", rowsOf({{1, 'N'}, {4, 'B'}})},
                      RefusalLayout{"NpcFirstNineBroken", rowsOf({{1, 'N'}, {9, 'B'}})},
                      RefusalLayout{"NpcFirstThirtyBroken", rowsOf({{1, 'N'}, {30, 'B'}})},
                      RefusalLayout{"ValidFirstNineBroken", rowsOf({{1, 'C'}, {9, 'B'}})},
                      RefusalLayout{"ValidLastOneBroken", rowsOf({{1, 'B'}, {1, 'C'}})},
                      RefusalLayout{"ValidLastFourBroken", rowsOf({{4, 'B'}, {1, 'C'}})},
                      RefusalLayout{"ValidLastNineBroken", rowsOf({{9, 'B'}, {1, 'C'}})},
                      RefusalLayout{"ValidLastThirtyBroken", rowsOf({{30, 'B'}, {1, 'C'}})},
                      RefusalLayout{"ValidBetweenFourBroken", rowsOf({{2, 'B'}, {1, 'C'}, {2, 'B'}})},
                      RefusalLayout{"ValidBetweenNineBroken", rowsOf({{5, 'B'}, {1, 'N'}, {4, 'B'}})},
                      RefusalLayout{"ValidBetweenThirtyBroken", rowsOf({{17, 'B'}, {1, 'C'}, {13, 'B'}})},
                      RefusalLayout{"FourValidFirstSixBroken", rowsOf({{4, 'C'}, {6, 'B'}})},
                      RefusalLayout{"FourValidLastSixBroken", rowsOf({{6, 'B'}, {4, 'C'}})},
                      RefusalLayout{"FourValidAmongSixBroken", "BCBBNBBCBC"}),
    [](const ::testing::TestParamInfo<RefusalLayout>& info) { return std::string(info.param.name); });

// A server that refuses every entry it is sent: the flush stops once each row was tried, nothing
// is lost or set aside, the account is told once with a way to send again, and the rows go
// again at the next occasion (an edit, coming online, a sign-in) until the server takes
// them all.
TEST(SyncRefusals, AServerRefusingEverythingStopsTheFlushAndIsTriedAgainLater)
{
    SyncFixture s;
    for (int i = 1; i <= 8; ++i)
        s.queueCharacter(QStringLiteral("c-%1").arg(i));
    refuseEverything(s);
    s.elapse(800ms);
    EXPECT_EQ(s.server.requestsTo("push").size(), 8) << "each row tried once";
    EXPECT_EQ(s.outboxCount(), 8);
    EXPECT_EQ(s.db->getSetting("sync_set_aside"), QString()) << "nothing waits for an edit";
    ASSERT_EQ(s.told.size(), 1u) << s.notices.join('\n').toStdString();
    EXPECT_TRUE(
        s.told[0].text.startsWith(QString::fromUtf8("The server refused the character \u201Cc-1\u201D")))
        << s.told[0].text.toStdString();
    EXPECT_TRUE(s.told[0].text.contains("(This account is read-only). They are kept on this device and sent "
                                        "again with the next sync."))
        << s.told[0].text.toStdString();
    EXPECT_TRUE(s.told[0].offersSendAgain);
    EXPECT_EQ(s.pulls, 0);
    EXPECT_FALSE(s.sync->retryPending()) << "the next occasion tries again, not a timer";

    // An edit is an occasion: everything goes again, and the same refusal is not told again.
    s.server.clearRequests();
    s.queueCharacter("c-9");
    s.elapse(800ms);
    EXPECT_EQ(s.server.requestsTo("push").size(), 9);
    EXPECT_EQ(s.pushedUuids(0).size(), 9);
    EXPECT_EQ(s.told.size(), 1u);

    // Sending again from the message, and coming online or signing in, try again as well.
    s.server.clearScripts();
    s.sync->sendAgain(s.told[0]);
    EXPECT_TRUE(s.sync->flushPending());
    s.elapse(800ms);
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(storedCharacters(s).size(), 9);
    EXPECT_EQ(s.told.size(), 1u);
}

// A refused record goes again once it changed, or when the user sends it again; a broken
// record alone in a flush tells nothing of itself (the server took nothing) and is kept
// queued, then set aside once the server takes another row beside it.
TEST(SyncRefusals, ARefusedRecordGoesAgainOnceEditedOrSentAgain)
{
    SyncFixture s;
    queueBroken(s, "bad", "Ash");
    s.elapse(800ms);
    EXPECT_EQ(outboxKeys(s), QStringList({"bad"}));
    EXPECT_EQ(s.db->getSetting("sync_set_aside"), QString());
    ASSERT_EQ(s.told.size(), 1u);

    s.server.clearRequests();
    s.queueCharacter("ok-1");
    s.elapse(800ms);
    EXPECT_EQ(storedCharacters(s), QStringList({"ok-1"}));
    EXPECT_EQ(outboxKeys(s), QStringList({"bad"}));
    ASSERT_EQ(s.told.size(), 2u);
    EXPECT_TRUE(
        s.told[1].text.startsWith(QString::fromUtf8("The server refused the character \u201CAsh\u201D")))
        << s.told[1].text.toStdString();
    ASSERT_EQ(s.told[1].refusedRows.size(), 1u);

    // Sent again unchanged: refused again, and told again, as the user asked for it.
    s.server.clearRequests();
    s.sync->sendAgain(s.told[1]);
    s.elapse(800ms);
    EXPECT_EQ(everyPushedUuid(s), QStringList({"bad"}));
    EXPECT_EQ(outboxKeys(s), QStringList({"bad"}));
    EXPECT_EQ(s.told.size(), 3u);

    // Mended, it is a new change and goes without being asked.
    s.server.clearRequests();
    runSql(*s.db, "UPDATE characters SET sheet_json = '{}' WHERE uuid = 'bad'");
    s.db->enqueueOutbox("character", "bad");
    s.elapse(800ms);
    EXPECT_EQ(everyPushedUuid(s), QStringList({"bad"}));
    EXPECT_EQ(storedCharacters(s), QStringList({"bad", "ok-1"}));
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_EQ(s.told.size(), 3u);
}

// What the server refused while it took nothing is told once per account: another
// account's sign-in starts afresh, and so does a push the server took.
TEST(SyncRefusals, TheToldMarkBelongsToTheAccount)
{
    SyncFixture s;
    refuseEverything(s);
    s.queueCharacter("c-1");
    s.elapse(800ms);
    s.queueCharacter("c-2");
    s.elapse(800ms);
    EXPECT_EQ(s.told.size(), 1u);

    const FakeUser other = s.server.service().addUser("bo@example.com", "bo", "pw");
    s.account = other.uuid;
    s.token = s.server.service().issueToken(other.uuid);
    s.sync->flushWhenOnline();
    s.elapse(800ms);
    EXPECT_EQ(s.told.size(), 2u) << "told to the account signed in now";
    s.queueCharacter("c-3");
    s.elapse(800ms);
    EXPECT_EQ(s.told.size(), 2u);

    // Taken once, the next refusal is news again.
    s.server.clearScripts();
    s.server.scriptOnce("push", ScriptedReply::json(200, Json{{"ok", true}}));
    s.queueCharacter("c-4");
    s.elapse(800ms);
    refuseEverything(s);
    s.queueCharacter("c-5");
    s.elapse(800ms);
    EXPECT_EQ(s.told.size(), 3u);
}

} // namespace
} // namespace rurevuru::test
