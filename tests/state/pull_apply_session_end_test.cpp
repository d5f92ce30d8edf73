#include "data/store/sqlite_statement.h"
#include "data/sync/sync_controller.h"
#include "state/auth_controller.h"
#include "state/session_test_support.h"

#include <QSemaphore>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>
#include <utility>

namespace rurevuru {
namespace {

using test::SessionRig;
using test::settle;

enum class End { logOut, otherSignIn };

struct HeldApplyCase
{
    const char* name;
    // Where the apply of Alice's pull waits on its worker while her session ends: before it
    // asks for the write lock (it goes on only once the end and the clear are done), or
    // holding the lock with her rows written (it goes on once abandoned; the clear waits).
    PullApplyStage at;
    End end;
};

void PrintTo(const HeldApplyCase& c, std::ostream* out)
{
    *out << c.name;
}

QStringList localNpcs(SessionRig& rig)
{
    QStringList names;
    Statement statement(rig.db().ready(), "SELECT name FROM npcs ORDER BY name");
    while (statement.step())
        names << statement.column(0).textForm();
    return names;
}

class HeldApply : public ::testing::TestWithParam<HeldApplyCase>
{
};

// Alice's session is restored on a store that holds nothing of hers yet; the apply of its
// pull, on a worker, is held while Log out or Bob's sign-in ends her session. Nothing of
// Alice's is left afterwards, and Bob's data is as his own sign-in left it.
TEST_P(HeldApply, LeavesNoRowOfTheEndedSession)
{
    const HeldApplyCase& c = GetParam();
    SessionRig rig;
    ASSERT_TRUE(rig.started);
    auto& service = rig.server.service();
    const test::FakeUser alice = service.addUser("a@example.com", "alice", "pw");
    const test::FakeUser bob = service.addUser("b@example.com", "bob", "pw");
    rig.restored();
    for (const auto& [login, npc] : {std::pair{"alice", "Alice's NPC"}, std::pair{"bob", "Bob's NPC"}}) {
        ASSERT_TRUE(settle(rig.auth().logIn(QString::fromLatin1(login), QStringLiteral("pw"))));
        rig.db().createNpc(QString::fromUtf8(npc), QStringLiteral("{}"));
        ASSERT_TRUE(settle(rig.sync().flush()));
        ASSERT_TRUE(settle(rig.auth().logOut()));
    }
    ASSERT_EQ(localNpcs(rig), QStringList());

    rig.tokens.write(service.issueToken(alice.uuid));
    rig.setting("auth_user_json", json::dumpCompactQ(alice.toJson()));
    rig.restart();
    QSemaphore reached;
    QSemaphore release;
    std::atomic<bool> armed{true};
    rig.db().pullApplyHook = [&, at = c.at](PullApplyStage stage, const std::atomic<bool>& abandoned) {
        if (stage != at || !armed.exchange(false))
            return;
        reached.release();
        while (!release.tryAcquire(1, 10))
            if (at != PullApplyStage::opened && abandoned)
                return;
    };
    // Holding the lock, it goes on once the session's end abandons it, or once a write here
    // waits for it (a sign-in writes before it ends the session before).
    sqlite3_busy_handler(
        rig.db().ready(),
        [](void* waiting, int calls) {
            if (calls == 0)
                static_cast<QSemaphore*>(waiting)->release();
            sqlite3_sleep(1);
            return calls < 60000 ? 1 : 0;
        },
        &release);
    rig.auth();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached.tryAcquire(); }, 120000));

    if (c.end == End::logOut) {
        ASSERT_TRUE(settle(rig.auth().logOut()));
    } else {
        ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("bob"), QStringLiteral("pw"))));
        ASSERT_TRUE(rig.auth().isSignedIn());
    }
    release.release();
    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.auth().isRestoring() && !rig.auth().syncing(); }, 120000));
    test::letEventsArrive(rig.db());

    if (c.end == End::logOut) {
        EXPECT_FALSE(rig.auth().isSignedIn());
        EXPECT_EQ(localNpcs(rig), QStringList());
    } else {
        ASSERT_TRUE(rig.auth().isSignedIn());
        EXPECT_EQ(rig.auth().user()->uuid, bob.uuid);
        EXPECT_EQ(localNpcs(rig), QStringList({"Bob's NPC"}));
    }
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HeldApply,
    ::testing::Values(
        HeldApplyCase{"BeforeTheLockThenLogOut", PullApplyStage::opened, End::logOut},
        HeldApplyCase{"BeforeTheLockThenAnotherSignIn", PullApplyStage::opened, End::otherSignIn},
        HeldApplyCase{"HoldingTheLockThenLogOut", PullApplyStage::written, End::logOut},
        HeldApplyCase{"HoldingTheLockThenAnotherSignIn", PullApplyStage::written, End::otherSignIn}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rurevuru
