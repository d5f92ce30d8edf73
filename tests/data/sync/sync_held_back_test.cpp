#include "data/store/app_database.h"
#include "data/sync/outbox_set_aside.h"
#include "data/sync/refusal_words.h"
#include "data/sync/sync_fixture.h"
#include "data/sync/waiting_changes.h"

#include <set>

namespace rurevuru::test {
namespace {

TEST(RefusalWords, TheServersReasonReadsAsWords)
{
    const struct
    {
        const char* message;
        const char* key;
        const char* words;
    } cases[] = {
        {"characters 6f1c2d3e-aaaa: nested too deeply.", "6f1c2d3e-aaaa", "nested too deeply"},
        {"calendar_sessions 6f1c2d3e-aaaa: \"link_count\" must be a number.", "6f1c2d3e-aaaa",
         "its link count must be a number"},
        {"campaigns c-1 encounter e-1 combatant: \"max_hp\" must be a number.", "c-1",
         "a combatant's maximum hit points must be a number"},
        {"campaigns c-1 encounter e-1: \"turn_index\" must be a number.", "c-1",
         "an encounter's turn must be a number"},
        {"characters: \"uuid\" must be a text.", "", "its identifier must be a text"},
        {"This account is read-only.", "", "This account is read-only"},
        {"Record 6f1c2d3e-aaaa is locked by another device", "6f1c2d3e-aaaa",
         "Record this record is locked by another device"},
        {"{\"error\":{\"code\":17,\"detail\":\"bad\"}}", "", ""},
        {"[1, 2]", "", ""},
        {"   ", "", ""},
        {"characters x: \"some_new_field\" is not allowed...", "x", "its some new field is not allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(refusal_words::of(QString::fromUtf8(c.message), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.words));
    }
    const QString longWords = refusal_words::of(QString(600, 'x'));
    EXPECT_EQ(longWords.size(), 240);
    EXPECT_TRUE(longWords.endsWith(QChar(0x2026)));
    EXPECT_EQ(refusal_words::sentence("nested too deeply"), "Nested too deeply.");
    EXPECT_EQ(refusal_words::sentence("Done."), "Done.");
}

// Why a row waits is kept with its mark, a mark of an older version reads as a refusal,
// and sending the refused rows again leaves a row too large for any push aside.
TEST(HeldBack, WhyARowWaitsIsKeptAndOnlyRefusedRowsAreTakenBack)
{
    SyncStore s;
    s.addCharacter("c-1", "Ash");
    s.addCharacter("c-2", "Bram");
    s.addCharacter("c-3", "Cora");
    for (const char* uuid : {"c-1", "c-2", "c-3"})
        s.db->enqueueOutbox("character", uuid);
    const std::vector<RowMap> rows = s.db->pendingOutbox();
    ASSERT_EQ(rows.size(), 3u);
    OutboxSetAside setAsides(*s.db);
    ASSERT_TRUE(setAsides.add(rows[0], {HeldBackWhy::refused, "nested too deeply"}));
    ASSERT_TRUE(setAsides.add(rows[1], {HeldBackWhy::tooLarge, OutboxSetAside::tooLargeReason()}));
    EXPECT_FALSE(setAsides.add(rows[1]));

    const WaitingChanges changes = readWaitingChanges(*s.db);
    ASSERT_EQ(changes.heldBack.size(), 2u);
    EXPECT_EQ(changes.heldBack[0].record.name, "Ash");
    EXPECT_EQ(changes.heldBack[0].record.kind, "character");
    EXPECT_EQ(changes.heldBack[0].held, (HeldBack{HeldBackWhy::refused, "nested too deeply"}));
    EXPECT_EQ(changes.heldBack[1].held->why, HeldBackWhy::tooLarge);
    ASSERT_EQ(changes.waiting.size(), 1u);
    EXPECT_EQ(changes.waiting[0].record.name, "Cora");
    EXPECT_FALSE(changes.waiting[0].held);
    EXPECT_EQ(readWaitingChanges(*s.db, 0).moreWaiting, 1) << "past the rows listed, counted";

    setAsides.removeRefused();
    const std::vector<std::optional<HeldBack>> held = setAsides.heldOf(rows);
    EXPECT_FALSE(held[0]);
    ASSERT_TRUE(held[1]);
    EXPECT_EQ(held[1]->why, HeldBackWhy::tooLarge);

    // A mark written before the reasons were kept.
    s.db->setSetting("sync_set_aside", QStringLiteral(R"([{"id":%1,"queued_at":"%2"}])")
                                           .arg(PushSync::rowId(rows[2]))
                                           .arg(columnOf(rows[2], "queued_at").textForm()));
    EXPECT_EQ(setAsides.heldOf(rows)[2], (HeldBack{HeldBackWhy::refused, QString()}));
}

// A server that refuses the characters named in `refused` by name and takes the rest.
void refuseNamed(SyncFixture& s, std::shared_ptr<std::set<QString>> refused)
{
    FakeServer& server = s.server;
    server.script("push", [&server, refused](const RecordedRequest& request) {
        const Json payload = request.json();
        for (const Json& entry : json::member(payload, "characters")) {
            const QString uuid = json::textOf(json::member(entry, "uuid"));
            if (refused->contains(uuid))
                return ScriptedReply::json(
                    400, Json{{"ok", false},
                              {"error",
                               "characters " + uuid.toStdString() + ": \"sheet_json\" must be an object."},
                              {"entry", Json{{"list", "characters"}, {"uuid", uuid.toStdString()}}}});
        }
        return server.service().handle(request);
    });
}

// Two records the server refused stay listed through a restart, are told once after it,
// and go with "Send again" once the server takes them, with nothing edited.
TEST(HeldBack, TwoRefusedRecordsAreListedAfterARestartAndSentAgainOnceTheServerHeals)
{
    SyncFixture s;
    auto refused = std::make_shared<std::set<QString>>(std::set<QString>{"bad-1", "bad-2"});
    refuseNamed(s, refused);
    s.addCharacter("bad-1", "Ash");
    s.db->enqueueOutbox("character", "bad-1");
    s.queueCharacter("ok-1");
    runSql(*s.db,
           "INSERT INTO characters (uuid, name, is_npc, sheet_json, created_at, updated_at) "
           "VALUES ('bad-2', 'Bram', 1, '{}', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z')");
    s.db->enqueueOutbox("character", "bad-2");
    s.elapse(800ms);
    ASSERT_EQ(s.told.size(), 1u) << s.notices.join('\n').toStdString();
    EXPECT_EQ(s.told[0].refusedRows.size(), 2u);
    EXPECT_FALSE(s.told[0].text.contains("bad-"))
        << "named, never by its identifier: " << s.told[0].text.toStdString();
    EXPECT_TRUE(s.told[0].text.contains("its sheet must be an object")) << s.told[0].text.toStdString();

    // The next start: nothing was edited, and the server has healed.
    s.sync.reset();
    s.makeSync();
    refused->clear();
    const WaitingChanges listed = readWaitingChanges(*s.db);
    ASSERT_EQ(listed.heldBack.size(), 2u);
    EXPECT_EQ(listed.heldBack[0].record.name, "Ash");
    EXPECT_EQ(listed.heldBack[0].record.kind, "character");
    EXPECT_EQ(listed.heldBack[1].record.name, "Bram");
    EXPECT_EQ(listed.heldBack[1].record.kind, "NPC sheet");
    for (const WaitingChange& change : listed.heldBack)
        EXPECT_EQ(change.held, (HeldBack{HeldBackWhy::refused, "its sheet must be an object"}));
    EXPECT_TRUE(listed.waiting.empty());

    // The first flush tells of them once, pushing nothing for them.
    s.server.clearRequests();
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_TRUE(s.server.requestsTo("push").isEmpty());
    ASSERT_EQ(s.told.size(), 2u);
    EXPECT_EQ(
        s.told[1].text,
        QString::fromUtf8("Not synced: the server refused the character \u201CAsh\u201D and the NPC sheet "
                          "\u201CBram\u201D when they were last sent, so they are kept on this device only. "
                          "The sync status in the top bar says why."));
    EXPECT_TRUE(s.told[1].offersSendAgain);
    EXPECT_EQ(s.told[1].refusedRows.size(), 2u);
    s.queueCharacter("ok-2");
    s.elapse(800ms);
    EXPECT_EQ(s.told.size(), 2u) << "told once after the start";
    EXPECT_EQ(everyPushedUuid(s), QStringList({"ok-2"}));

    // "Send again" from the list: both go, and nothing waits any more.
    s.server.clearRequests();
    s.sync->sendHeldBackAgain();
    EXPECT_TRUE(s.sync->flushPending());
    s.elapse(800ms);
    QStringList pushed = everyPushedUuid(s);
    pushed.sort();
    EXPECT_EQ(pushed, QStringList({"bad-1", "bad-2"}));
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_TRUE(readWaitingChanges(*s.db).empty());
    EXPECT_EQ(s.told.size(), 2u);
}

// Rows the server refused while it took nothing are not set aside, but what it said stays
// beside them in the list until they go.
TEST(HeldBack, WhatTheServerSaidOfRowsItRefusedWhileTakingNothingIsListed)
{
    SyncFixture s;
    auto refused = std::make_shared<std::set<QString>>(std::set<QString>{"c-1", "c-2"});
    refuseNamed(s, refused);
    s.queueCharacter("c-1");
    s.queueCharacter("c-2");
    s.elapse(800ms);
    EXPECT_EQ(s.outboxCount(), 2);
    WaitingChanges listed = readWaitingChanges(*s.db);
    EXPECT_TRUE(listed.heldBack.empty());
    ASSERT_EQ(listed.waiting.size(), 2u);
    for (const WaitingChange& change : listed.waiting)
        EXPECT_EQ(change.lastRefusal, std::optional<QString>("its sheet must be an object"));

    refused->clear();
    s.sync->flushWhenOnline();
    s.elapse(800ms);
    EXPECT_EQ(s.outboxCount(), 0);
    EXPECT_TRUE(readWaitingChanges(*s.db).empty());
}

// Each account is told once after a start of what it has set aside.
TEST(HeldBack, EachAccountIsToldOnceAfterAStart)
{
    SyncFixture s;
    s.addCharacter("bad-1", "Ash");
    s.db->enqueueOutbox("character", "bad-1");
    ASSERT_TRUE(OutboxSetAside(*s.db).add(s.db->pendingOutbox().front(), {HeldBackWhy::refused, "no"}));
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_TRUE(s.finish(s.sync->flush()));
    ASSERT_EQ(s.told.size(), 1u);
    EXPECT_TRUE(s.told[0].text.startsWith(QString::fromUtf8("Not synced: the server refused the character "
                                                            "\u201CAsh\u201D when it was last sent")))
        << s.told[0].text.toStdString();

    s.account = QStringLiteral("account-bo");
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_EQ(s.told.size(), 2u);

    // A row too large is listed, but sending it again would not help: it is not told as a refusal.
    s.sync.reset();
    s.makeSync();
    s.told.clear();
    OutboxSetAside(*s.db).removeRefused();
    ASSERT_TRUE(OutboxSetAside(*s.db).add(s.db->pendingOutbox().front(),
                                          {HeldBackWhy::tooLarge, OutboxSetAside::tooLargeReason()}));
    EXPECT_TRUE(s.finish(s.sync->flush()));
    EXPECT_TRUE(s.told.empty());
}

} // namespace
} // namespace rurevuru::test
