/*
 * Drives the update check against a fake server and judges it by the offer it leaves, the requests
 * it sends and the setting that remembers a dismissal. Where a test needs its own version reply it
 * sets that before the controller is first read, because that read already starts a check, and it
 * waits for the check to end before asserting. Later checks come from a direct call, a sign-in,
 * another server choice or a pull, and the tests tell them apart by counting the recorded version
 * requests.
 */
#include "state/app_update_controller.h"

#include "data/sync/sync_controller.h"
#include "state/auth_controller.h"
#include "state/preference_controllers.h"

#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/session_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace rurevuru {
namespace {

using test::ScriptedReply;
using test::SessionRig;
using test::settle;

// Without a second argument the reply names a version but no Windows download, which is enough for
// tests that look at the version alone.
Json versionReply(const char* version, Json windows = Json{{"available", false}})
{
    return Json{{"ok", true}, {"version", version}, {"downloads", Json{{"windows", std::move(windows)}}}};
}

// update() returns at once, perhaps with a check still running; checked() returns when that check
// has ended or ten seconds have passed.
struct UpdateRig : SessionRig
{
    AppUpdateController& update() { return container->read(appUpdateProvider); }
    // Reads the value (which checks once) and waits for that check.
    AppUpdateController& checked()
    {
        AppUpdateController& controller = update();
        EXPECT_TRUE(QTest::qWaitFor([&controller] { return !controller.checking(); }, 10000));
        return controller;
    }
};

TEST(AppUpdate, OffersANewerVersionFromTheServer)
{
    UpdateRig rig;
    rig.server.service().setVersionReply(
        versionReply("1.3.0", Json{{"available", true}, {"url", "https://dl.example/setup.exe"}}));
    AppUpdateController& update = rig.checked();
    ASSERT_TRUE(update.get().has_value());
    EXPECT_EQ(update.get()->version, QStringLiteral("1.3.0"));
    EXPECT_EQ(update.get()->appsUrl, rig.server.siteRoot() + QStringLiteral("/apps.php"));
    EXPECT_TRUE(update.get()->hasDownload());
    // Nobody is signed in here, and the version request must work without an authorization header.
    EXPECT_FALSE(rig.server.requestsTo("version").first().hasHeader("authorization"));
}

TEST(AppUpdate, TheRunningVersionOffersNothing)
{
    UpdateRig rig; // the fake service answers 1.0.2
    EXPECT_FALSE(rig.checked().get().has_value());
}

TEST(AppUpdate, ADismissedVersionStaysDismissedUntilAnotherIsOffered)
{
    UpdateRig rig;
    rig.server.service().setVersionReply(versionReply("1.3.0"));
    AppUpdateController& update = rig.checked();
    ASSERT_TRUE(update.get().has_value());

    update.dismiss();
    EXPECT_FALSE(update.get().has_value());
    EXPECT_EQ(rig.setting("update_dismissed_version"), QStringLiteral("1.3.0"));
    // The server still answers 1.3.0, the version stored as dismissed, so a fresh check must not
    // bring the offer back.
    ASSERT_TRUE(settle(update.check()));
    EXPECT_FALSE(update.get().has_value());

    // 1.4.0 differs from the stored 1.3.0, so the earlier dismissal does not cover it.
    rig.server.service().setVersionReply(versionReply("1.4.0"));
    ASSERT_TRUE(settle(update.check()));
    ASSERT_TRUE(update.get().has_value());
    EXPECT_EQ(update.get()->version, QStringLiteral("1.4.0"));

    // Dismissing with nothing offered does nothing.
    rig.server.service().setVersionReply(versionReply("1.0.2"));
    // This check withdraws the 1.4.0 offer. The dismissal after it has no version to store, so the
    // setting must still read 1.3.0.
    ASSERT_TRUE(settle(update.check()));
    update.dismiss();
    EXPECT_EQ(rig.setting("update_dismissed_version"), QStringLiteral("1.3.0"));
}

TEST(AppUpdate, AFailedCheckKeepsTheOffer)
{
    UpdateRig rig;
    rig.server.service().setVersionReply(versionReply("1.3.0"));
    AppUpdateController& update = rig.checked();
    ASSERT_TRUE(update.get().has_value());
    // The failure meets an offer already held: the check ends normally, and 1.3.0 must outlive it.
    rig.server.scriptOnce("version", ScriptedReply::json(500, Json{{"ok", false}, {"error", "Down."}}));
    ASSERT_TRUE(settle(update.check()));
    ASSERT_TRUE(update.get().has_value());
    EXPECT_EQ(update.get()->version, QStringLiteral("1.3.0"));
}

TEST(AppUpdate, ChecksAgainWhenTheSessionOrServerChoiceChanges)
{
    UpdateRig rig;
    rig.server.service().addUser("a@example.com", "alice", "pw");
    rig.checked();
    // The restore can overlap the first check, so both must be at rest before the count is taken.
    // A late request could otherwise pass for the one the sign-in causes.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !rig.auth().isRestoring() && !rig.update().checking(); }, 10000));
    const qsizetype before = rig.server.requestsTo("version").size();

    ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("alice"), QStringLiteral("pw"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.update().checking(); }, 10000));
    EXPECT_GT(rig.server.requestsTo("version").size(), before);

    // A second baseline leaves the sign-in's own request out, so only a request made after the
    // server choice changed can end the wait.
    const qsizetype afterSignIn = rig.server.requestsTo("version").size();
    rig.container->read(apiEnvProvider).setEnv(ApiEnv::local);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return rig.server.requestsTo("version").size() > afterSignIn; }, 10000));
    EXPECT_GT(rig.server.requestsTo("version").size(), afterSignIn);
}

// A program left open hears of a new version: each pull asks again, though a pull that brings
// the account as it was changes nothing, writes nothing and repaints nothing.
TEST(AppUpdate, EveryPullAsksForTheVersionAgain)
{
    UpdateRig rig;
    rig.server.service().addUser("a@example.com", "alice", "pw");
    rig.checked();
    ASSERT_TRUE(settle(rig.restored().logIn(QStringLiteral("alice"), QStringLiteral("pw"))));
    // The pulls bring an appearance too.
    rig.container->read(themeModeProvider).setMode(ThemeMode::light);
    // The theme set above is queued for the server. Sending it now keeps that push and its pull
    // out of the counts below.
    ASSERT_TRUE(settle(rig.sync().flush()));
    AppUpdateController& update = rig.update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !update.checking(); }, 10000));

    AppDatabase& db = rig.db();
    // Baselines for what an idle pull could touch: requests, database events, rows written on this
    // connection, token writes and session signals.
    const qsizetype versions = rig.server.requestsTo("version").size();
    const qsizetype pulls = rig.server.requestsTo("pull").size();
    const quint64 events = db.announcedEvents();
    const sqlite3_int64 rowWrites = sqlite3_total_changes64(db.ready());
    const int tokenWrites = rig.tokens.writes();
    int sessionChanges = 0;
    QObject::connect(&rig.auth(), &StateValue::changed, [&sessionChanges] { ++sessionChanges; });
    for (int pull = 1; pull <= 3; ++pull) {
        ASSERT_TRUE(settle(rig.auth().refreshFromServer()));
        // The count must match exactly: after the second pull it is the baseline plus 2. A pull
        // that asked twice would push a later round past its number and fail it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return rig.server.requestsTo("version").size() == versions + pull && !update.checking(); },
            10000))
            << "pull " << pull;
    }
    EXPECT_EQ(rig.server.requestsTo("pull").size(), pulls + 3);
    EXPECT_EQ(sessionChanges, 0);
    EXPECT_EQ(db.announcedEvents(), events);
    EXPECT_EQ(sqlite3_total_changes64(db.ready()), rowWrites);
    EXPECT_EQ(rig.tokens.writes(), tokenWrites);

    // The pull after a push asks too.
    db.createNpc(QStringLiteral("Goblin"), QStringLiteral("{}"));
    // The new row makes this flush push, and the pull that follows brings the fourth version
    // request.
    ASSERT_TRUE(settle(rig.sync().flush()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rig.server.requestsTo("version").size() == versions + 4 && !update.checking(); },
        10000));
}

TEST(AppUpdate, AChecksAskedForWhileOneRunsIsDropped)
{
    UpdateRig rig;
    // The 200 ms delay keeps the first check under way while the second is asked for.
    rig.server.script("version", ScriptedReply::json(200, versionReply("1.3.0")).delayed(200));
    AppUpdateController& update = rig.update();
    ASSERT_TRUE(update.checking());
    // The dropped call hands back a future that has already finished, so its caller does not wait
    // for the running check. The single request counted at the end shows that it was not queued
    // for later either.
    QFuture<void> dropped = update.check();
    EXPECT_TRUE(dropped.isFinished());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !update.checking(); }, 10000));
    EXPECT_EQ(rig.server.requestsTo("version").size(), 1);
}

} // namespace
} // namespace rurevuru
