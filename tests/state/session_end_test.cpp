#include "data/store/sqlite_statement.h"
#include "data/sync/sync_controller.h"
#include "state/auth_controller.h"
#include "state/session_providers.h"
#include "state/session_test_support.h"

#include <QStringList>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <utility>

namespace rurevuru {
namespace {

using test::RecordedRequest;
using test::ScriptedReply;
using test::SessionRig;
using test::settle;

// Long after the session's end, well within the client's limit on waiting for a reply.
constexpr int kLateMs = 3000;
const QString kAliceRevision = QStringLiteral("alice-7");

enum class Request { pull, push, refusal, catalog };
enum class End { logOut, otherSignIn };
// Where Alice's reply waits while her session ends: at the server, so that the end aborts
// the exchange; or here, once it has arrived and before anyone heard of it (read on a
// worker, or its handler queued), where the abort comes too late and only the handler's
// own look at the session keeps it from writing.
enum class Hold { atServer, arrived };

struct LateReplyCase
{
    const char* name;
    Request request;
    End end;
    Hold hold = Hold::atServer;
};

void PrintTo(const LateReplyCase& c, std::ostream* out)
{
    *out << c.name;
}

// The first reply of an endpoint to arrive once armed, kept from being read until the test
// hands it on.
struct HeldReply
{
    QString endpoint;
    bool armed = false;
    std::function<void()> handOn;

    static auto hook(const std::shared_ptr<HeldReply>& held)
    {
        return [held](const QUrl& url, std::function<void()> read) {
            if (held->armed && url.path().endsWith(QLatin1Char('/') + held->endpoint)) {
                held->armed = false;
                held->handOn = std::move(read);
                return;
            }
            read();
        };
    }
};

QStringList localNpcs(SessionRig& rig)
{
    QStringList names;
    Statement statement(rig.db().ready(), "SELECT name FROM npcs ORDER BY name");
    while (statement.step())
        names << statement.column(0).textForm();
    return names;
}

QString endpointOf(Request request)
{
    switch (request) {
    case Request::pull:
        return QStringLiteral("pull");
    case Request::push:
    case Request::refusal:
        return QStringLiteral("push");
    case Request::catalog:
        return QStringLiteral("catalog");
    }
    return {};
}

// Two accounts, each with one NPC of its own on the server.
struct TwoAccounts : SessionRig
{
    TwoAccounts()
    {
        auto& service = server.service();
        alice = service.addUser("a@example.com", "alice", "pw");
        bob = service.addUser("b@example.com", "bob", "pw");
        restored();
        for (const auto& [login, npc] : {std::pair{"alice", "Alice's NPC"}, std::pair{"bob", "Bob's NPC"}}) {
            EXPECT_TRUE(settle(auth().logIn(QString::fromLatin1(login), QStringLiteral("pw"))));
            db().createNpc(QString::fromUtf8(npc), QStringLiteral("{}"));
            EXPECT_TRUE(settle(sync().flush()));
            EXPECT_TRUE(settle(auth().logOut()));
        }
        server.clearRequests();
    }

    int requestsWith(const QString& token) const
    {
        int count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.header("authorization") == "Bearer " + token.toUtf8() ? 1 : 0;
        return count;
    }

    test::FakeUser alice;
    test::FakeUser bob;
};

class LateReply : public ::testing::TestWithParam<LateReplyCase>
{
};

// A request of Alice's session is under way when that session ends (Log out, or Bob signing
// in); its reply is held back by the server, or held here once it has arrived. Nothing of
// Alice's comes back afterwards, and Bob's data is as his own sign-in left it.
TEST_P(LateReply, WritesNothingOnceTheSessionEnded)
{
    const LateReplyCase& c = GetParam();
    TwoAccounts rig;
    ASSERT_TRUE(rig.started);
    auto& service = rig.server.service();
    const QString aliceToken = service.issueToken(rig.alice.uuid);
    const QByteArray aliceBearer = "Bearer " + aliceToken.toUtf8();
    const Request request = c.request;
    const auto held = std::make_shared<HeldReply>();
    held->endpoint = endpointOf(request);
    if (c.hold == Hold::arrived)
        rig.remote.arrived = HeldReply::hook(held);
    // Alice's replies are held back; Bob's are not.
    const auto holdBackAlices = [&, hold = c.hold] {
        held->armed = true;
        rig.server.script(
            endpointOf(request), [&service, aliceBearer, request, hold](const RecordedRequest& r) {
                const bool alices = r.header("authorization") == aliceBearer;
                ScriptedReply reply = service.handle(r);
                if (alices && request == Request::refusal)
                    reply = ScriptedReply::json(
                        400, Json{{"ok", false},
                                  {"error", "Broken record."},
                                  {"entry", {{"list", "npcs"}, {"uuid", r.json()["npcs"][0]["uuid"]}}}});
                if (alices && request == Request::catalog)
                    reply = ScriptedReply::json(200, Json{{"ok", true},
                                                          {"catalog_revision", kAliceRevision.toStdString()},
                                                          {"catalog_entries", Json::array()},
                                                          {"catalog_favorites", Json::array()}});
                return alices && hold == Hold::atServer ? reply.delayed(kLateMs) : reply;
            });
    };

    // Alice's session, restored at start: the one pull that asks for the catalog too.
    rig.tokens.write(aliceToken);
    rig.setting("auth_user_json", json::dumpCompactQ(rig.alice.toJson()));
    rig.restart();
    if (request == Request::catalog) {
        holdBackAlices();
        rig.auth();
    } else {
        ASSERT_TRUE(rig.restored().isSignedIn());
        holdBackAlices();
    }
    QFuture<void> inFlight;
    if (request == Request::pull)
        inFlight = rig.auth().refreshFromServer();
    if (request == Request::push || request == Request::refusal) {
        rig.db().createNpc(QStringLiteral("Alice's late NPC"), QStringLiteral("{}"));
        inFlight = rig.sync().flush();
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (c.hold == Hold::arrived)
                return bool(held->handOn);
            for (const RecordedRequest& r : rig.server.requestsTo(endpointOf(request)))
                if (r.header("authorization") == aliceBearer)
                    return true;
            return false;
        },
        120000));

    if (c.end == End::logOut) {
        ASSERT_TRUE(settle(rig.auth().logOut()));
    } else {
        ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("bob"), QStringLiteral("pw"))));
        ASSERT_TRUE(rig.auth().isSignedIn());
    }
    const int aliceRequests = rig.requestsWith(aliceToken);
    const qsizetype requests = rig.server.requests().size();
    const QString bobToken = rig.tokens.stored();
    if (c.hold == Hold::arrived) {
        ASSERT_TRUE(held->handOn);
        std::exchange(held->handOn, nullptr)();
    }
    ASSERT_TRUE(settle(inFlight));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.auth().isRestoring() && !rig.auth().syncing(); }, 120000));
    test::letEventsArrive(rig.db()); // what the late reply would have started runs now

    EXPECT_EQ(rig.requestsWith(aliceToken), aliceRequests) << "nothing goes on for Alice's session";
    if (c.hold == Hold::arrived) {
        EXPECT_EQ(rig.server.requests().size(), requests) << "the late reply starts nothing, a pull neither";
    }
    EXPECT_NE(rig.setting("catalog_revision"), kAliceRevision);
    EXPECT_TRUE(rig.container->read(syncNoticesProvider).get().isEmpty())
        << "nothing told of Alice's records";
    if (c.end == End::logOut) {
        EXPECT_FALSE(rig.auth().isSignedIn());
        EXPECT_EQ(rig.tokens.stored(), QString());
        EXPECT_EQ(rig.setting("auth_user_json"), QString());
        EXPECT_EQ(localNpcs(rig), QStringList());
    } else {
        ASSERT_TRUE(rig.auth().isSignedIn());
        EXPECT_EQ(rig.auth().user()->uuid, rig.bob.uuid);
        EXPECT_EQ(json::parse(rig.setting("auth_user_json").toStdString())["uuid"],
                  rig.bob.uuid.toStdString());
        EXPECT_EQ(rig.tokens.stored(), bobToken);
        EXPECT_TRUE(service.isValidToken(bobToken));
        EXPECT_EQ(localNpcs(rig), QStringList({"Bob's NPC"}));
        EXPECT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 0);
    }
    if (request == Request::push || request == Request::refusal) {
        EXPECT_TRUE(rig.auth().unsentChangesBackup().has_value())
            << "a change whose acknowledgement never came is kept in the backup";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LateReply,
    ::testing::Values(
        LateReplyCase{"PullAfterLogOut", Request::pull, End::logOut},
        LateReplyCase{"PullAfterAnotherSignIn", Request::pull, End::otherSignIn},
        LateReplyCase{"PushAcknowledgementAfterLogOut", Request::push, End::logOut},
        LateReplyCase{"PushAcknowledgementAfterAnotherSignIn", Request::push, End::otherSignIn},
        LateReplyCase{"PushRefusalAfterLogOut", Request::refusal, End::logOut},
        LateReplyCase{"PushRefusalAfterAnotherSignIn", Request::refusal, End::otherSignIn},
        LateReplyCase{"CatalogPullAfterLogOut", Request::catalog, End::logOut},
        LateReplyCase{"CatalogPullAfterAnotherSignIn", Request::catalog, End::otherSignIn},
        LateReplyCase{"ArrivedPullThenLogOut", Request::pull, End::logOut, Hold::arrived},
        LateReplyCase{"ArrivedPullThenAnotherSignIn", Request::pull, End::otherSignIn, Hold::arrived},
        LateReplyCase{"ArrivedPushAcknowledgementThenLogOut", Request::push, End::logOut, Hold::arrived},
        LateReplyCase{"ArrivedPushAcknowledgementThenAnotherSignIn", Request::push, End::otherSignIn,
                      Hold::arrived},
        LateReplyCase{"ArrivedPushRefusalThenLogOut", Request::refusal, End::logOut, Hold::arrived},
        LateReplyCase{"ArrivedPushRefusalThenAnotherSignIn", Request::refusal, End::otherSignIn,
                      Hold::arrived},
        LateReplyCase{"ArrivedCatalogPullThenLogOut", Request::catalog, End::logOut, Hold::arrived},
        LateReplyCase{"ArrivedCatalogPullThenAnotherSignIn", Request::catalog, End::otherSignIn,
                      Hold::arrived}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rurevuru
