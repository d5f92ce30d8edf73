/*
 * Takes the session controller through restore, sign-in, sign-out, account pulls and the public
 * requests, against a fake server, a replaceable token store and timers moved by hand. Tests of
 * the restore put the token, the cached account and the local rows in place first, because reading
 * the controller starts it; they then wait through restored() or settle() before looking at
 * tables, settings and recorded requests. The outbox links the cases: whether rows wait there
 * decides if a backup is written before a clear and if a pulled appearance is applied.
 */
#include "data/sync/connectivity_controller.h"
#include "data/backup/install_key.h"
#include "data/catalog/kept_catalog.h"
#include "data/session/session_token_store.h"
#include "data/store/sqlite_statement.h"
#include "data/sync/sync_controller.h"
#include "data/backup/unsent_changes.h"
#include "state/auth_controller.h"
#include "state/backup_offer_controller.h"

#include "state/preference_providers.h"
#include "state/session_providers.h"
#include "state/session_test_support.h"
#include "state/shell_providers.h"
#include "support/fake_credential_storage.h"
#include "support/fake_dev_log.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

using test::ScriptedReply;
using test::SessionRig;
using test::settle;

// The first count is what still waits to be sent, the second the local rows that clearing an
// account removes. They can differ: a sent npc stays in its table but leaves the outbox.
constexpr const char* kOutboxCount = "SELECT COUNT(*) FROM sync_outbox";
constexpr const char* kNpcCount = "SELECT COUNT(*) FROM npcs";

// Gives the endpoints in the order the server received them, repeats included. Leaving out the
// connectivity ping lets a test compare the whole list with the requests of the account flow.
QStringList endpointsBut(const test::FakeServer& server, const QString& skipped = QStringLiteral("ping"))
{
    QStringList endpoints;
    for (const auto& request : server.requests())
        if (request.endpoint != skipped)
            endpoints << request.endpoint;
    return endpoints;
}

// The same compact text the controller stores in auth_user_json, so tests can both plant a cached
// account with it and compare the setting as a plain string.
QString userJson(const test::FakeUser& user)
{
    return json::dumpCompactQ(user.toJson());
}

// --- Restore ---

enum class Server { answers, unreachable, sessionOver, meWithoutUser, brokenReply };

// One path through the restore: token, cachedUser and server arrange the start, and the four flags
// after them are the expected end.
struct RestoreCase
{
    const char* name;
    bool token;
    // Whether auth_user_json holds the account beforehand. When the server gives no usable answer,
    // this is what the session can still open with.
    bool cachedUser;
    Server server;
    bool signedIn;       // the value at the end
    bool cleared;        // local account data, token and cached account removed
    bool periodic;       // the 45-second pull runs
    bool flushScheduled; // a flush waits for its 800 ms
};

class Restore : public ::testing::TestWithParam<RestoreCase>
{
};

// Arranges the start from the row, lets the restore end and compares the result. All of the
// arranging has to come before restored(), which reads the controller and so sets the restore
// going.
TEST_P(Restore, EndsAsThePathSays)
{
    const RestoreCase& c = GetParam();
    SessionRig rig;
    ASSERT_TRUE(rig.started);
    const test::FakeUser user = rig.server.service().addUser("a@example.com", "alice", "pw");
    const QString token = rig.server.service().issueToken(user.uuid);
    if (c.token)
        rig.tokens.write(token);
    switch (c.server) {
    case Server::answers:
        break;
    case Server::unreachable:
        // The flag is set before restart(), as in the other offline tests, so that the restarted
        // session begins without a server.
        rig.offline = true;
        rig.restart();
        break;
    case Server::sessionOver:
        // The token stays in the local store but the server refuses it. This is a definite answer,
        // unlike silence, and so it leads to clearing.
        rig.server.service().revokeAllTokens();
        break;
    case Server::meWithoutUser:
        // A successful reply that names no user counts as an ended session: the table expects the
        // same clearing as for a revoked token, even with a cached account.
        rig.server.script("me", ScriptedReply::json(200, Json{{"ok", true}}));
        break;
    case Server::brokenReply:
        // A 500 says nothing about the session, so with a cached account the expected end is the
        // same as for an unreachable server.
        rig.server.script("me", ScriptedReply::json(500, Json{{"ok", false}, {"error", "Server error."}}));
        break;
    }
    if (c.cachedUser)
        rig.setting("auth_user_json", userJson(user));
    // A local row for the clearing cases to remove; without it a count of 0 would prove nothing.
    rig.db().createNpc(QStringLiteral("Kept locally"), QStringLiteral("{}"));

    AuthController& auth = rig.restored();
    ASSERT_FALSE(auth.state().isLoading());
    ASSERT_FALSE(auth.isRestoring());
    EXPECT_EQ(auth.isSignedIn(), c.signedIn);
    if (c.signedIn) {
        EXPECT_EQ(auth.user()->uuid, user.uuid);
    }
    // Neither the timer nor the flush follows the signed-in state. UnreachableWithoutCachedAccount
    // ends signed out and still expects both, because its token was not refused and the server may
    // answer later.
    EXPECT_EQ(auth.pullTimerActive(), c.periodic);
    EXPECT_EQ(rig.sync().flushPending(), c.flushScheduled);
    if (c.cleared) {
        EXPECT_EQ(rig.tokens.stored(), QString());
        EXPECT_EQ(rig.setting("auth_user_json"), QString());
        EXPECT_EQ(rig.count(kNpcCount), 0);
        EXPECT_EQ(rig.count(kOutboxCount), 0);
    }
    if (!c.token) {
        EXPECT_TRUE(rig.server.requests().isEmpty()) << "no token, no request";
    }
}

// The flags read: token, cached account, server, then signed in, cleared, periodic, flush
// scheduled. Data is cleared in just two rows, where the server was reached and did not confirm
// the session. NoToken ends signed out too, yet it clears nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, Restore,
    ::testing::Values(
        RestoreCase{"NoToken", false, true, Server::answers, false, false, false, false},
        RestoreCase{"Success", true, false, Server::answers, true, false, true, true},
        RestoreCase{"UnreachableWithCachedAccount", true, true, Server::unreachable, true, false, true, true},
        RestoreCase{"UnreachableWithoutCachedAccount", true, false, Server::unreachable, false, false, true,
                    true},
        RestoreCase{"SessionOver", true, true, Server::sessionOver, false, true, false, false},
        RestoreCase{"CurrentUserReplyWithoutUser", true, true, Server::meWithoutUser, false, true, false,
                    false},
        RestoreCase{"ServerErrorWorksOffline", true, true, Server::brokenReply, true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestoreOrder, AsksWhoThenPullsTheAccountThenTheCatalog)
{
    SessionRig rig;
    const test::FakeUser user = rig.server.service().addUser("a@example.com", "alice", "pw");
    rig.tokens.write(rig.server.service().issueToken(user.uuid));
    // One entry at revision 7 makes the catalog step visible in both the table and the settings.
    rig.server.service().setCatalog(
        Json::array({Json{{"uuid", "c-1"}, {"name", "Fireball"}, {"kind", "spell"}}}), Json::array(),
        QStringLiteral("7"));

    // The controller is read before restored() is called so that the signal is connected while the
    // restore still runs. Connecting afterwards would miss the one change counted here.
    AuthController& auth = rig.auth();
    int changes = 0;
    QObject::connect(&auth, &StateValue::changed, [&changes] { ++changes; });
    rig.restored();
    ASSERT_TRUE(auth.isSignedIn());
    EXPECT_EQ(changes, 1) << "loading until the restore has ended, its own pull included";
    // Comparing the whole list fails on a repeated or additional request as well as on a wrong
    // order.
    EXPECT_EQ(endpointsBut(rig.server), (QStringList{"me", "pull", "catalog"}));
    EXPECT_EQ(rig.setting("auth_user_json"), userJson(user));
    EXPECT_EQ(rig.setting("catalog_revision"), QStringLiteral("7"));
    EXPECT_EQ(rig.count("SELECT COUNT(*) FROM catalog_entries"), 1);
    EXPECT_FALSE(auth.syncing());

    // Every 45 seconds the account is pulled again, without the catalog.
    rig.server.clearRequests();
    // Moves the rig's timers by the controller's own interval, so the test does not wait 45 real
    // seconds and follows the constant if it changes.
    rig.timers.advance(AuthController::pullInterval);
    // The server records a request before the reply has been handled. Waiting for syncing() to end
    // as well gives a catalog request that wrongly followed the pull the time to show up.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !rig.server.requestsTo("pull").isEmpty() && !auth.syncing(); }, 10000));
    EXPECT_EQ(endpointsBut(rig.server), (QStringList{"pull"}));
}

// A session the server ended while changes still waited: they are copied into a JSON
// bundle in the data folder before the account's data is cleared, and only then.
TEST(RestoreOrder, AnEndedSessionBacksUpWhatWasNotSent)
{
    // The second round is the control: the same ended session and the same clearing, but no
    // backup, since nothing would be lost.
    for (const bool waiting : {true, false}) {
        SCOPED_TRACE(waiting ? "changes waiting" : "nothing waiting");
        SessionRig rig;
        const test::FakeUser user = rig.server.service().addUser("a@example.com", "alice", "pw");
        rig.tokens.write(rig.server.service().issueToken(user.uuid));
        rig.setting("auth_user_json", userJson(user));
        rig.db().setSessionUser();
        rig.db().createNpc(QStringLiteral("Made offline"), QStringLiteral("{}"));
        // Removes the queued rows but leaves the npc itself, so the outbox alone decides whether a
        // backup is written.
        if (!waiting)
            execSql(rig.db().ready(), "DELETE FROM sync_outbox");
        ASSERT_EQ(rig.count(kOutboxCount) > 0, waiting);
        rig.server.service().revokeAllTokens();

        AuthController& auth = rig.restored();
        EXPECT_FALSE(auth.isSignedIn());
        EXPECT_EQ(rig.count(kNpcCount), 0);
        // This has to stop the round on a mismatch, because the path is dereferenced below.
        ASSERT_EQ(auth.unsentChangesBackup().has_value(), waiting);
        if (!waiting)
            continue;
        QFile backup(*auth.unsentChangesBackup());
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly)) << backup.fileName().toStdString();
        const Json bundle = json::parse(backup.readAll().toStdString());
        ASSERT_EQ(bundle["npcs"].size(), 1u);
        EXPECT_EQ(bundle["npcs"][0]["name"], Json("Made offline"));
        EXPECT_TRUE(backup.fileName().startsWith(QFileInfo(rig.db().filePath()).path()));
        // Signed by this install, and the signature still holds once the file is read back.
        EXPECT_TRUE(unsent_changes::signatureHolds(json::member(bundle, unsent_changes::bundleKey),
                                                   install_key::of(rig.db()),
                                                   json::member(bundle, unsent_changes::signatureKey)));
        // Offered back to that account at its next sign-in.
        const Json offers = json::parse(rig.db().getSetting(BackupOfferController::offersKey).toStdString());
        // One offer and no more: it names the account the rows belonged to and the very file the
        // controller reports, so that the bundle can be matched to its owner later.
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_EQ(offers[0]["account"], Json(user.uuid.toStdString()));
        EXPECT_EQ(offers[0]["path"], Json(backup.fileName().toStdString()));
    }
}

// Without a backup on the disk, nothing that was not sent is cleared, and the sign-in page
// is told so. A file where the backup folder should be makes the backup fail for any user,
// the system's administrator too (a read-only folder does not stop one).
TEST(RestoreOrder, ABackupThatCannotBeWrittenClearsNothing)
{
    SessionRig rig;
    const test::FakeUser user = rig.server.service().addUser("a@example.com", "alice", "pw");
    rig.tokens.write(rig.server.service().issueToken(user.uuid));
    rig.setting("auth_user_json", userJson(user));
    rig.db().setSessionUser();
    rig.db().createNpc(QStringLiteral("Made offline"), QStringLiteral("{}"));
    // Taken before the session ends, because the outbox must be kept whole and not merely stay
    // above zero.
    const int queued = rig.count(kOutboxCount);
    ASSERT_GT(queued, 0);
    QFile blocker(QFileInfo(rig.db().filePath()).dir().filePath(QStringLiteral("backups")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rig.server.service().revokeAllTokens();

    AuthController& auth = rig.restored();
    EXPECT_FALSE(auth.isSignedIn());
    EXPECT_FALSE(auth.unsentChangesBackup().has_value());
    // An empty backup path is not enough to tell this case, since it is also the result when
    // nothing waited. The kept flag says that unsent data is still here.
    EXPECT_TRUE(auth.unsentChangesKept());
    EXPECT_EQ(rig.count(kNpcCount), 1);
    EXPECT_EQ(rig.count(kOutboxCount), queued);
    EXPECT_EQ(rig.tokens.stored(), QString()) << "the ended session itself is not kept";
}

// Only the settings hold the token at the start, so being signed in afterwards shows that the
// restore looked there, and the two last checks show that it moved the token instead of copying
// it.
TEST(RestoreOrder, AStoredTokenInTheSettingsMovesToTheTokenStore)
{
    SessionRig rig;
    const test::FakeUser user = rig.server.service().addUser("a@example.com", "alice", "pw");
    rig.setting("auth_token", rig.server.service().issueToken(user.uuid));

    AuthController& auth = rig.restored();
    EXPECT_TRUE(auth.isSignedIn());
    EXPECT_FALSE(rig.tokens.stored().isEmpty());
    // The rig reads a missing setting as "<absent>", so this shows that the entry is gone and not
    // just blank.
    EXPECT_EQ(rig.setting("auth_token"), QStringLiteral("<absent>"));
}

// --- Sign-in ---

enum class Cached { none, same, other };

// What becomes of a local npc when alice signs in, depending on whose account the machine
// remembers: nobody's, her own or bob's.
struct SignInCase
{
    const char* name;
    Cached cached;
    bool localNpcSurvives;
    // Whether the npc ends up in bob's data on the server, which takes a push under his session
    // before alice's begins.
    bool otherAccountGetsTheNpc;
};

class SignIn : public ::testing::TestWithParam<SignInCase>
{
};

// Tries a refused sign-in first and an accepted one afterwards on the same rig. The npc count
// between the two shows that clearing waits until the server has accepted the new account.
TEST_P(SignIn, KeepsOrRemovesTheLocalData)
{
    const SignInCase& c = GetParam();
    SessionRig rig;
    auto& service = rig.server.service();
    const test::FakeUser alice = service.addUser("a@example.com", "alice", "pw");
    const test::FakeUser bob = service.addUser("b@example.com", "bob", "pw");
    // The restore is over before any cached account is written, so what is planted below is met by
    // the sign-in and not by the restore.
    ASSERT_FALSE(rig.restored().isSignedIn());

    if (c.cached == Cached::same)
        rig.setting("auth_user_json", userJson(alice));
    if (c.cached == Cached::other) {
        rig.setting("auth_user_json", userJson(bob));
        // Bob's queued change can only be pushed under his own session, so his token is needed
        // besides his cached account.
        rig.tokens.write(service.issueToken(bob.uuid));
    }
    rig.db().createNpc(QStringLiteral("Waiting"), QStringLiteral("{}"));

    QFuture<void> done = rig.auth().logIn(QStringLiteral("  alice  "), QStringLiteral(" pw"));
    ASSERT_TRUE(settle(done));
    // The password goes as typed: " pw" is not alice's password.
    EXPECT_TRUE(done.isValid());
    bool refused = false;
    try {
        // settle() only waits for the end. The failure kept in the future is thrown here, which is
        // why the catch stands around this call.
        done.waitForFinished();
    } catch (const AuthException& error) {
        refused = true;
        EXPECT_EQ(error.message, QStringLiteral("Invalid email or password."));
    }
    ASSERT_TRUE(refused);
    EXPECT_FALSE(rig.auth().isSignedIn());
    EXPECT_EQ(rig.count(kNpcCount), 1) << "a refused sign-in changes nothing";
    // "  alice  " reached the server as "alice", so the refusal came from the password alone.
    EXPECT_EQ(json::member(rig.server.lastRequest().json(), "login"), Json("alice"));

    ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral(" alice "), QStringLiteral("pw"))));
    ASSERT_TRUE(rig.auth().isSignedIn());
    EXPECT_EQ(rig.auth().user()->uuid, alice.uuid);
    EXPECT_EQ(rig.setting("api_env"), QStringLiteral("production"));
    EXPECT_EQ(rig.setting("auth_user_json"), userJson(alice));
    EXPECT_TRUE(service.isValidToken(rig.tokens.stored()));
    // The row survives only if the cached account is the one signing in. With no account on record
    // it is removed too, since nothing ties it to alice.
    EXPECT_EQ(rig.count(kNpcCount), c.localNpcSurvives ? 1 : 0);
    EXPECT_EQ(service.snapshotOf(bob.uuid)["npcs"].size(), c.otherAccountGetsTheNpc ? 1u : 0u);
    // A sign-in pulls once and leaves the 45-second pull to the next start.
    EXPECT_FALSE(rig.auth().pullTimerActive());
    // The push of the other account's changes is followed by its own pull.
    EXPECT_EQ(rig.server.requestsTo("pull").size(), c.cached == Cached::other ? 2 : 1);
    // One catalog request even where two pulls ran: the pull after a push does not ask for the
    // catalog, the sign-in's does.
    EXPECT_EQ(rig.server.requestsTo("catalog").size(), 1);
}

// The three rows cover each value of Cached: with none the npc is dropped, with the same account
// it stays, and with another it goes to bob's data and leaves this machine.
INSTANTIATE_TEST_SUITE_P(Paths, SignIn,
                         ::testing::Values(SignInCase{"NoCachedAccount", Cached::none, false, false},
                                           SignInCase{"SameAccount", Cached::same, true, false},
                                           SignInCase{"AnotherAccount", Cached::other, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Offline, the flush sends nothing: what waits is kept in the signed backup before the
// account's data is cleared, and offered to the account at its next sign-in.
TEST(SignOut, OfflineClearsTheSessionAndKeepsWhatWaitsInABackup)
{
    SessionRig rig;
    const test::FakeUser alice = rig.server.service().addUser("a@example.com", "alice", "pw");
    rig.tokens.write(rig.server.service().issueToken(alice.uuid));
    // With the server out of reach, this cached account is what lets the restore end signed in,
    // and so what gives the test a session to sign out of.
    rig.setting("auth_user_json", userJson(alice));
    rig.offline = true;
    rig.restart();
    ASSERT_TRUE(rig.restored().isSignedIn());
    rig.db().createNpc(QStringLiteral("Unsent"), QStringLiteral("{}"));
    ASSERT_EQ(rig.count(kOutboxCount), 1);

    // Sign-out has to finish without a server: neither the push that cannot go nor the session
    // that cannot be ended there may hold it up.
    ASSERT_TRUE(settle(rig.auth().logOut()));
    EXPECT_FALSE(rig.auth().isSignedIn());
    EXPECT_FALSE(rig.auth().state().isLoading());
    EXPECT_EQ(rig.tokens.stored(), QString());
    EXPECT_EQ(rig.setting("auth_user_json"), QString());
    // Both tables may be emptied here because the bundle checked below holds the row.
    // ABackupThatCannotBeWrittenClearsNothing shows the opposite case, where both counts stay.
    EXPECT_EQ(rig.count(kNpcCount), 0);
    EXPECT_EQ(rig.count(kOutboxCount), 0);
    EXPECT_FALSE(rig.auth().pullTimerActive());
    ASSERT_TRUE(rig.auth().unsentChangesBackup().has_value());
    QFile backup(*rig.auth().unsentChangesBackup());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    const Json bundle = json::parse(backup.readAll().toStdString());
    ASSERT_EQ(bundle["npcs"].size(), 1u);
    EXPECT_EQ(bundle["npcs"][0]["name"], Json("Unsent"));
    EXPECT_TRUE(unsent_changes::signatureHolds(json::member(bundle, unsent_changes::bundleKey),
                                               install_key::of(rig.db()),
                                               json::member(bundle, unsent_changes::signatureKey)));
    // The list of offers is read after the clearing, so it must not be removed with the account's
    // data; the next sign-in depends on it.
    const Json offers = json::parse(rig.db().getSetting(BackupOfferController::offersKey).toStdString());
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]["account"], Json(alice.uuid.toStdString()));
}

TEST(SignOut, OnlinePushesFirstAndEndsTheServersSession)
{
    SessionRig rig;
    ASSERT_FALSE(rig.restored().isSignedIn());
    rig.server.service().addUser("a@example.com", "alice", "pw");
    ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("alice"), QStringLiteral("pw"))));
    // Token and identifier are copied now, because signing out empties the token store and leaves
    // no user to ask.
    const QString token = rig.tokens.stored();
    const QString aliceUuid = rig.auth().user()->uuid;
    rig.db().createNpc(QStringLiteral("Pushed at sign-out"), QStringLiteral("{}"));

    ASSERT_TRUE(settle(rig.auth().logOut()));
    // A push needs a session the server still accepts. The npc arriving there therefore shows that
    // the flush came before the session was ended.
    EXPECT_EQ(rig.server.service().snapshotOf(aliceUuid)["npcs"].size(), 1u);
    EXPECT_FALSE(rig.server.service().isValidToken(token));
    EXPECT_EQ(rig.count(kNpcCount), 0);
    // The token must not appear in any log line, those written during the sign-in and the sign-out
    // included.
    EXPECT_FALSE(rig.log.everything().contains(token));
}

// Homebrew entries and favourites exist only on this machine: clearing the account's data
// keeps them in a file of that account, and only that account's next sign-in brings them
// back, whichever way the data was cleared (sign-out, another account signing in).
TEST(SignOut, KeepsHomebrewAndFavouritesForTheSameAccount)
{
    constexpr const char* homebrewCount = "SELECT COUNT(*) FROM catalog_entries WHERE is_homebrew = 1";
    constexpr const char* favouriteCount = "SELECT COUNT(*) FROM catalog_favorites";
    SessionRig rig;
    auto& service = rig.server.service();
    service.addUser("a@example.com", "alice", "pw");
    service.addUser("b@example.com", "bob", "pw");
    ASSERT_FALSE(rig.restored().isSignedIn());
    const auto signIn = [&rig](const char* name) {
        EXPECT_TRUE(settle(rig.auth().logIn(QString::fromLatin1(name), QStringLiteral("pw"))));
        EXPECT_TRUE(rig.auth().isSignedIn());
    };

    signIn("alice");
    const QString alice = rig.auth().user()->uuid;
    const CatalogEntry blade = rig.db().addHomebrew(QStringLiteral(R"({"rarity":"rare"})"),
                                                    QStringLiteral("item"), QStringLiteral("Moonblade"));
    // One favourite points to the homebrew entry and the other to an entry this catalog does not
    // hold. Both must come back, which is why the later count is 2.
    rig.db().toggleCatalogFavorite(blade.uuid, false);
    rig.db().toggleCatalogFavorite(QStringLiteral("a-pulled-entry"), false);

    ASSERT_TRUE(settle(rig.auth().logOut()));
    EXPECT_EQ(rig.count(homebrewCount), 0);
    // The path is worked out from the database and the account's identifier, so the same file can
    // be looked for later, whoever is signed in.
    const QString kept = kept_catalog::pathFor(rig.db(), alice);
    ASSERT_TRUE(QFile::exists(kept));
    EXPECT_FALSE(kept.contains(alice)) << "no piece of the account's identifier in the path";
    // Masks out everything but the read bits for group and others; the result must be empty,
    // whatever the owner may do.
    EXPECT_EQ(QFileInfo(kept).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    // Bob sees none of it, and his sign-in as the next account does not lose it either.
    signIn("bob");
    EXPECT_EQ(rig.count(homebrewCount), 0);
    EXPECT_EQ(rig.count(favouriteCount), 0);

    // In the first round bob signs out and then alice signs in. That round ends with bob signing
    // in over her, which sets up the second, where alice signs in over him with no sign-out
    // between.
    for (const bool viaOtherAccount : {false, true}) {
        SCOPED_TRACE(viaOtherAccount ? "alice signs in over bob" : "alice signs in after sign-out");
        if (!viaOtherAccount) {
            ASSERT_TRUE(settle(rig.auth().logOut()));
        }
        signIn("alice");
        EXPECT_EQ(rig.count(homebrewCount), 1);
        // Checks the stored data along with the name, so an entry restored without its content
        // would be noticed.
        EXPECT_EQ(rig.count("SELECT COUNT(*) FROM catalog_entries WHERE name = 'Moonblade' "
                            "AND data_json = '{\"rarity\":\"rare\"}'"),
                  1);
        EXPECT_EQ(rig.count(favouriteCount), 2);
        // The file goes once its content is back in the database. If it stayed, a later sign-in
        // could bring back things removed since.
        EXPECT_FALSE(QFile::exists(kept));
        if (!viaOtherAccount) {
            // Bob signs in over alice's session: her things are kept again, then come back.
            signIn("bob");
            EXPECT_EQ(rig.count(homebrewCount), 0);
            EXPECT_TRUE(QFile::exists(kept));
        }
    }
}

TEST(AuthToken, FollowsTheSession)
{
    SessionRig rig;
    rig.server.service().addUser("a@example.com", "alice", "pw");
    // The value is read once and the same reference is followed through sign-in and sign-out. It
    // loads on its own after each change, so every step waits for hasData() before reading it.
    auto& tokenValue = rig.container->read(authTokenProvider);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return tokenValue.state().hasData() && !rig.auth().state().isLoading(); }, 10000));
    EXPECT_EQ(tokenValue.state().data(), QString());

    ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("alice"), QStringLiteral("pw"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tokenValue.state().hasData(); }, 10000));
    EXPECT_FALSE(tokenValue.state().data().isEmpty());
    EXPECT_EQ(tokenValue.state().data(), rig.tokens.stored());

    ASSERT_TRUE(settle(rig.auth().logOut()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tokenValue.state().hasData(); }, 10000));
    EXPECT_EQ(tokenValue.state().data(), QString());
}

// --- Pulls ---

struct PulledRig : SessionRig
{
    // Leaves alice signed in with an empty request log, so the counts in the tests below start
    // from zero and leave out the sign-in's own pull and catalog.
    PulledRig()
    {
        alice = server.service().addUser("a@example.com", "alice", "pw");
        // Lets the restore end first, so that it cannot overlap the sign-in.
        restored();
        settle(auth().logIn(QStringLiteral("alice"), QStringLiteral("pw")));
        server.clearRequests();
    }
    // Gives the next pull this reply and then runs that pull. A pull that fails ends its future as
    // well, so tests of a bad reply can use this too and must check the outcome themselves.
    void pullWith(const Json& snapshot)
    {
        server.scriptOnce("pull", ScriptedReply::json(200, snapshot));
        settle(auth().refreshFromServer());
    }
    // Kept so that a test can build a reply that differs from the signed-in account only in the
    // field it is about.
    test::FakeUser alice;
};

TEST(AccountPull, AppliesTheAppearanceWithoutQueueingItBack)
{
    PulledRig rig;
    ASSERT_TRUE(rig.auth().isSignedIn());
    // Taken before the pull, since the first reply carries no mobile object and must leave these
    // preferences as they were.
    const MobilePrefs before = rig.container->read(mobilePrefsProvider).get();
    Json user = rig.alice.toJson();
    // Mixed case and outer spaces have to be evened out: " #AA00cc " becomes "#aa00cc" and "FR"
    // becomes "fr", while "Mobile" as the sheet mode turns play mode on.
    user["appearance"] = Json{{"theme", "DARK"},
                              {"color", " #AA00cc "},
                              {"locale", "FR"},
                              {"sheet_mode", "Mobile"},
                              {"sidebar", "COLLAPSED"}};
    rig.pullWith(Json{{"ok", true}, {"user", user}});

    auto& c = *rig.container;
    EXPECT_EQ(c.read(themeModeProvider).get(), ThemeMode::dark);
    EXPECT_EQ(c.read(themeColorProvider).get(), QStringLiteral("#aa00cc"));
    EXPECT_EQ(c.read(localeProvider).get(), QStringLiteral("fr"));
    EXPECT_TRUE(c.read(playModeProvider).get());
    EXPECT_TRUE(c.read(sidebarCollapsedProvider).get());
    EXPECT_EQ(c.read(mobilePrefsProvider).get(), before) << "no mobile object, no change";
    EXPECT_EQ(rig.count(kOutboxCount), 0) << "what came from the server is not sent back";

    // The second reply covers unknown, doubled and missing fields. "sepia" is no theme and gives
    // system; theme_color wins over color; without locale and sheet_mode the locale returns to
    // "en" and play mode goes off. That differs from a missing mobile object, which changes
    // nothing.
    user["appearance"] = Json{{"theme", "sepia"},
                              {"theme_color", "#112233"},
                              {"color", "#ffffff"},
                              {"mobile", Json{{"swipe_left", false}}}};
    rig.pullWith(Json{{"ok", true}, {"user", user}});
    EXPECT_EQ(c.read(themeModeProvider).get(), ThemeMode::system);
    EXPECT_EQ(c.read(themeColorProvider).get(), QStringLiteral("#112233"));
    EXPECT_EQ(c.read(localeProvider).get(), QStringLiteral("en"));
    EXPECT_FALSE(c.read(playModeProvider).get());
    EXPECT_FALSE(c.read(mobilePrefsProvider).get().swipeLeft);
    EXPECT_EQ(rig.count(kOutboxCount), 0);
}

// A choice made here and still waiting in the outbox wins over the server's older copy; once
// nothing is queued, the server's appearance is taken again.
TEST(AccountPull, APendingLocalAppearanceIsNotUndoneByAPull)
{
    PulledRig rig;
    auto& c = *rig.container;
    // This choice is queued as one outbox row, and that row is what must hold the server's
    // appearance off.
    c.read(themeModeProvider).setMode(ThemeMode::light);
    ASSERT_EQ(rig.count(kOutboxCount), 1);
    Json user = rig.alice.toJson();
    user["appearance"] = Json{{"theme", "dark"}, {"locale", "fr"}};
    // The push is refused, so the choice is still queued when the pull's reply comes.
    rig.server.scriptOnce("push", ScriptedReply::json(500, Json{{"ok", false}, {"error", "Down."}}));
    rig.pullWith(Json{{"ok", true}, {"user", user}});
    EXPECT_EQ(c.read(themeModeProvider).get(), ThemeMode::light);
    // The locale was not touched here, yet "fr" is held off as well: while a choice waits, the
    // appearance is left alone as a whole and not field by field.
    EXPECT_EQ(c.read(localeProvider).get(), QStringLiteral("en"));
    EXPECT_EQ(rig.count(kOutboxCount), 1);

    // Removes the waiting rows by their ids, which leaves the outbox as an accepted push would,
    // without another exchange with the server.
    std::vector<std::int64_t> queued;
    for (const RowMap& row : rig.db().pendingOutbox())
        queued.push_back(columnOf(row, "id").toInt());
    rig.db().clearOutboxRows(queued);
    // The reply is the same as before and only the outbox differs, so the emptied queue alone
    // explains why dark and "fr" are now taken.
    rig.pullWith(Json{{"ok", true}, {"user", user}});
    EXPECT_EQ(c.read(themeModeProvider).get(), ThemeMode::dark);
    EXPECT_EQ(c.read(localeProvider).get(), QStringLiteral("fr"));
}

// A pull treats a missing user differently from the restore's "me" request, where it ends the
// session: here the rows are applied and the account stays as it is.
TEST(AccountPull, AReplyWithoutUserAppliesTheDataAndKeepsTheAccount)
{
    PulledRig rig;
    const QString stored = rig.setting("auth_user_json");
    int changes = 0;
    // Connected after the rig has signed in, so the count holds only what the pulls below deliver.
    QObject::connect(&rig.auth(), &StateValue::changed, [&changes] { ++changes; });
    rig.pullWith(Json{{"ok", true}, {"npcs", Json::array({Json{{"uuid", "n-1"}, {"name", "From server"}}})}});
    EXPECT_EQ(rig.count(kNpcCount), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(rig.setting("auth_user_json"), stored);
    EXPECT_TRUE(rig.auth().isSignedIn());

    // With the same user as shown, nothing is delivered again either.
    rig.pullWith(Json{{"ok", true}, {"user", rig.alice.toJson()}});
    EXPECT_EQ(changes, 0);
}

TEST(AccountPull, AFailedApplyTouchesNeitherAppearanceNorTimer)
{
    PulledRig rig;
    Json user = rig.alice.toJson();
    user["appearance"] = Json{{"theme", "light"}};
    // The user part is usable, but the calendar session gives link_count as text, which is there
    // to make the apply fail. If the appearance were taken before the data, the theme would end up
    // light.
    rig.pullWith(Json{{"ok", true},
                      {"user", user},
                      {"calendar_sessions", Json::array({Json{{"uuid", "s-1"}, {"link_count", "3"}}})}});
    EXPECT_EQ(rig.container->read(themeModeProvider).get(), ThemeMode::dark);
    EXPECT_FALSE(rig.auth().syncing()) << "a failed pull clears the guard";
}

// A reply that cannot be read (it is read on a worker) fails the pull on the interface thread
// as before: nothing applied, the guard cleared, and a pull after a push reports it to the log.
TEST(AccountPull, AnUnreadableReplyFailsThePullAndChangesNothing)
{
    PulledRig rig;
    // Gives the database a row that a bad reply could damage. Its flush also brings the first of
    // the four pulls counted at the end.
    rig.db().createNpc(QStringLiteral("Kept"), QStringLiteral("{}"));
    ASSERT_TRUE(settle(rig.sync().flush()));
    const int npcs = rig.count(kNpcCount);
    int changes = 0;
    QObject::connect(&rig.auth(), &StateValue::changed, [&changes] { ++changes; });
    // The first reply is JSON cut off halfway, the second a web page. Both come with status 200,
    // so the failure has to be found while reading the body.
    for (const ScriptedReply& reply :
         {ScriptedReply::text(200, "application/json", R"({"ok":true,"npcs":[{"uuid":"n-9")"),
          ScriptedReply::text(200, "text/html", "<html></html>")}) {
        rig.server.scriptOnce("pull", reply);
        ASSERT_TRUE(settle(rig.auth().refreshFromServer()));
        EXPECT_FALSE(rig.auth().syncing());
        EXPECT_EQ(rig.count(kNpcCount), npcs);
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(rig.auth().isSignedIn());
    }

    // Empties the log so that the line looked for below can only come from the pull after the next
    // push.
    rig.log.clear();
    rig.server.scriptOnce("pull", ScriptedReply::text(200, "application/json", "{"));
    rig.db().createNpc(QStringLiteral("Goblin"), QStringLiteral("{}"));
    ASSERT_TRUE(settle(rig.sync().flush()));
    // One pull after the first flush, two in the loop and one after the second flush make 4.
    EXPECT_EQ(rig.server.requestsTo("pull").size(), 4);
    EXPECT_TRUE(rig.log.lines().contains(
        QStringLiteral("Post-push pull failed: The server did not return JSON. Check the API base URL.")))
        << rig.log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(rig.auth().syncing());
}

// A periodic pull brings the same account back: the session's value is not delivered again,
// so nothing that watches it renders; an account changed on the server is delivered.
TEST(AccountPull, TheSameAccountAgainIsNotDeliveredAgain)
{
    PulledRig rig;
    ASSERT_TRUE(rig.auth().isSignedIn());
    int changes = 0;
    QObject::connect(&rig.auth(), &StateValue::changed, [&changes] { ++changes; });
    rig.pullWith(Json{{"ok", true}, {"user", rig.alice.toJson()}});
    EXPECT_EQ(changes, 0);

    // Only the username differs and the uuid stays, so comparing identifiers alone would wrongly
    // hold this change back.
    Json renamed = rig.alice.toJson();
    renamed["username"] = "alice-the-bold";
    rig.pullWith(Json{{"ok", true}, {"user", renamed}});
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(rig.auth().state().hasData() && rig.auth().state().data());
    EXPECT_EQ(rig.auth().state().data()->username, QStringLiteral("alice-the-bold"));
}

TEST(AccountPull, APullWhileOneRunsIsDropped)
{
    PulledRig rig;
    // The 300 ms delay keeps the first pull open long enough for the second call to fall inside
    // it.
    rig.server.script("pull", ScriptedReply::json(200, Json{{"ok", true}}).delayed(300));
    QFuture<void> first = rig.auth().refreshFromServer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.auth().syncing(); }, 5000));
    QFuture<void> second = rig.auth().refreshFromServer();
    // The dropped call's future must end too, or its caller would wait for good. The single
    // request below shows that the call was not kept for later.
    ASSERT_TRUE(settle(second));
    ASSERT_TRUE(settle(first));
    EXPECT_EQ(rig.server.requestsTo("pull").size(), 1);
    EXPECT_FALSE(rig.auth().syncing());
}

// Also guards against a loop: a pull that queued what it had just applied would cause another push
// and with it another pull. The exact counts and the empty outbox rule that out.
TEST(AccountPull, AnAcceptedPushIsFollowedByOnePull)
{
    PulledRig rig;
    rig.db().createNpc(QStringLiteral("Goblin"), QStringLiteral("{}"));
    ASSERT_TRUE(settle(rig.sync().flush()));
    EXPECT_EQ(rig.server.requestsTo("push").size(), 1);
    EXPECT_EQ(rig.server.requestsTo("pull").size(), 1);
    EXPECT_EQ(rig.server.requestsTo("catalog").size(), 0);
    EXPECT_EQ(rig.count(kOutboxCount), 0);
}

TEST(AccountPull, WhatWaitedOfflineIsPushedWhenTheServerAnswersAgain)
{
    PulledRig rig;
    ConnectivityController& connectivity = rig.container->read(connectivityProvider).controller();
    // Stays in force until clearScripts(), unlike scriptOnce(), so the server looks away for every
    // ping in between.
    rig.server.script("ping", ScriptedReply::json(503, Json{{"ok", false}, {"error", "Down."}}));
    rig.db().createNpc(QStringLiteral("Goblin"), QStringLiteral("{}"));
    // Lets the waiting flush run, which is how the controller finds out that the server is away.
    rig.timers.advance(SyncController::flushDelay);
    ASSERT_TRUE(QTest::qWaitFor([&connectivity] { return !connectivity.isOnline(); }, 5000));
    ASSERT_GT(rig.count(kOutboxCount), 0) << "nothing can go while the server is away";

    // The server comes back; the periodic check notices, and no edit is needed to push.
    rig.server.clearScripts();
    // Stands in for the periodic check. Coming back online must schedule a flush by itself, and
    // the timers are then moved once more so that it runs.
    ASSERT_TRUE(settle(connectivity.check()));
    ASSERT_TRUE(connectivity.isOnline());
    rig.timers.advance(SyncController::flushDelay);
    EXPECT_TRUE(QTest::qWaitFor([&rig] { return rig.count(kOutboxCount) == 0; }, 5000));
    // One push in all: the attempt made while the server was away sent none.
    EXPECT_EQ(rig.server.requestsTo("push").size(), 1);
}

TEST(OfflineStart, TheSessionFileOpensAsTheCachedAccount)
{
    // A machine without a credential service: the session was kept in the owner-only file.
    QTemporaryDir folder;
    test::FakeDevLog tokenLog;
    // Both token stores below share this state, so each finds the credential service missing and
    // has to use the file.
    auto service = std::make_shared<test::FakeCredentialStorage::State>();
    service->available = false;
    const QString file = folder.filePath(QStringLiteral("session_token"));
    KeychainTokenStore tokens(tokenLog, file, std::make_unique<test::FakeCredentialStorage>(service));

    SessionRig rig;
    ASSERT_TRUE(rig.started);
    const test::FakeUser user = rig.server.service().addUser("a@example.com", "alice", "pw");
    {
        // Plays the previous run of the program: it writes the token and is destroyed with this
        // scope, so the token can reach the other store only through the file.
        KeychainTokenStore earlierRun(tokenLog, file, std::make_unique<test::FakeCredentialStorage>(service));
        ASSERT_TRUE(settle(earlierRun.write(rig.server.service().issueToken(user.uuid))));
    }
    // Set before restart() so that the restarted session reads this store. The rig keeps a bare
    // pointer; the store is declared before the rig and so is destroyed after it.
    rig.tokenStore = &tokens;
    rig.offline = true;
    rig.restart();
    rig.setting("auth_user_json", userJson(user));

    AuthController& auth = rig.restored();
    ASSERT_TRUE(auth.isSignedIn());
    EXPECT_EQ(auth.user()->uuid, user.uuid);
    EXPECT_TRUE(QFileInfo::exists(file)) << "an unreachable server does not end the session";
}

TEST(AccountPull, ThePulledTableTimerIsAdopted)
{
    PulledRig rig;
    rig.pullWith(
        Json{{"ok", true},
             {"pins_timer",
              Json{{"running", true}, {"display_ms", 60000}, {"mode", "countdown"}, {"base_ms", 60000}}}});
    EXPECT_TRUE(rig.container->read(pinsTimerProvider).get().running);
    // The timer is the server's own state taken over, so adopting it must not queue a change to
    // send back.
    EXPECT_EQ(rig.count(kOutboxCount), 0);
}

// --- Public pages ---

TEST(PublicRequests, ForgotAndWaitlistTrimAndPassFailuresOn)
{
    SessionRig rig;
    rig.server.service().addUser("a@example.com", "alice", "pw");
    QFuture<Json> reply = rig.auth().forgotPassword(QStringLiteral("  alice "));
    ASSERT_TRUE(settle(reply));
    EXPECT_TRUE(json::member(reply.result(), "message").is_string());

    // Spaces alone leave no name after trimming. The refusal arrives through the future, so the
    // call itself returns normally and waitForFinished() throws.
    QFuture<Json> blank = rig.auth().forgotPassword(QStringLiteral("   "));
    ASSERT_TRUE(settle(blank));
    EXPECT_THROW(blank.waitForFinished(), AuthException);

    ASSERT_TRUE(
        settle(rig.auth().joinWaitlist(QStringLiteral(" new@example.com "), QStringLiteral(" New "))));
    ASSERT_EQ(rig.server.service().waitlist().size(), 1);
    // The waiting list holds the address and the name without the outer spaces they were typed
    // with.
    EXPECT_EQ(json::member(rig.server.service().waitlist().first(), "email"), Json("new@example.com"));
    EXPECT_EQ(json::member(rig.server.service().waitlist().first(), "name"), Json("New"));

    QFuture<void> refused = rig.auth().joinWaitlist(QStringLiteral("nope"), QString());
    ASSERT_TRUE(settle(refused));
    try {
        refused.waitForFinished();
        // Reached only if the wait above did not throw, which would mean that the address was
        // accepted.
        ADD_FAILURE() << "expected a refusal";
    } catch (const AuthException& error) {
        EXPECT_EQ(error.message, QStringLiteral("Enter a valid email address."));
    }
}

} // namespace
} // namespace rurevuru
