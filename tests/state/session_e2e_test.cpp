#include "state/session_test_support.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

using test::SessionRig;
using test::settle;

QString npcName(AppDatabase& db, const QString& uuid)
{
    Statement statement(db.ready(), "SELECT name FROM npcs WHERE uuid = ?");
    statement.bindAll(uuid);
    return statement.step() ? statement.column(0).textForm() : QStringLiteral("<none>");
}

QString serverNpcName(SessionRig& rig, const QString& userUuid, const QString& uuid)
{
    const Json snapshot = rig.server.service().snapshotOf(userUuid);
    for (const Json& npc : json::member(snapshot, "npcs"))
        if (json::textOf(json::member(npc, "uuid")) == uuid)
            return json::textOf(json::member(npc, "name"));
    return QStringLiteral("<none>");
}

Npc npcOf(AppDatabase& db, const QString& uuid)
{
    Statement statement(db.ready(), "SELECT * FROM npcs WHERE uuid = ?");
    statement.bindAll(uuid);
    statement.step();
    return Npc::fromMap(statement.row());
}

// Sign in, write, push, pull, quit with changes waiting, start offline, start online,
// sign out, start again and sign in: every change reaches the server and comes back.
TEST(SessionEndToEnd, NothingWaitingIsLostAcrossRestartsAndSignOut)
{
    SessionRig rig;
    ASSERT_TRUE(rig.started);
    const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
    ASSERT_FALSE(rig.restored().isSignedIn());
    ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("alice"), QStringLiteral("pw"))));
    ASSERT_TRUE(rig.auth().isSignedIn());

    // Create and change records, then push them.
    AppDatabase& db = rig.db();
    const Npc goblin = db.createNpc(QStringLiteral("Goblin"), QStringLiteral("{\"hp\":7}"));
    const Campaign quest = db.createCampaign(QStringLiteral("Quest"), QStringLiteral("notes"));
    db.saveNpc(goblin, QStringLiteral("{\"hp\":5}"), QStringLiteral("Goblin boss"));
    ASSERT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 2);
    ASSERT_TRUE(settle(rig.sync().flush()));
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 0);
    EXPECT_EQ(serverNpcName(rig, alice.uuid, goblin.uuid), QStringLiteral("Goblin boss"));
    EXPECT_EQ(rig.server.service().snapshotOf(alice.uuid)["campaigns"].size(), 1u);

    // A pull brings the same rows back.
    ASSERT_TRUE(settle(rig.auth().refreshFromServer()));
    EXPECT_EQ(npcName(rig.db(), goblin.uuid), QStringLiteral("Goblin boss"));
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM campaigns"), 1);

    // A change waits in the outbox when the program ends...
    rig.db().saveNpc(npcOf(rig.db(), goblin.uuid), QStringLiteral("{\"hp\":1}"),
                     QStringLiteral("Goblin king"));
    ASSERT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 1);

    // ...survives a start without the server...
    rig.offline = true;
    rig.restart();
    ASSERT_TRUE(rig.restored().isSignedIn()) << "offline, as the cached account";
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 1);
    EXPECT_EQ(npcName(rig.db(), goblin.uuid), QStringLiteral("Goblin king"));

    // ...and goes out with the restore of the next start.
    rig.offline = false;
    rig.restart();
    ASSERT_TRUE(rig.restored().isSignedIn());
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 0);
    EXPECT_EQ(serverNpcName(rig, alice.uuid, goblin.uuid), QStringLiteral("Goblin king"));
    EXPECT_EQ(npcName(rig.db(), goblin.uuid), QStringLiteral("Goblin king"));

    // A change made just before signing out is pushed by the sign-out.
    rig.db().saveNpc(npcOf(rig.db(), goblin.uuid), QStringLiteral("{}"), QStringLiteral("Goblin ghost"));
    rig.db().deleteCampaign(quest.uuid);
    ASSERT_TRUE(settle(rig.auth().logOut()));
    EXPECT_EQ(serverNpcName(rig, alice.uuid, goblin.uuid), QStringLiteral("Goblin ghost"));
    EXPECT_EQ(rig.server.service().snapshotOf(alice.uuid)["campaigns"].size(), 0u);
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM npcs"), 0);
    EXPECT_EQ(rig.tokens.stored(), QString());

    // The next start is signed out; signing in again brings everything back.
    rig.restart();
    ASSERT_FALSE(rig.restored().isSignedIn());
    ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("a@example.com"), QStringLiteral("pw"))));
    EXPECT_EQ(npcName(rig.db(), goblin.uuid), QStringLiteral("Goblin ghost"));
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM campaigns"), 0);
    EXPECT_FALSE(rig.log.everything().contains(rig.tokens.stored()));
}

} // namespace
} // namespace rurevuru
