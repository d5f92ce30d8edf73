// Records made on this device that the push carries differently, or not at all: a seat at a
// campaign never leaves the device, an imported copy goes out like a new record. Against the
// real local server, neither may be lost to the pulls that follow.

#include "data/formats/json_import_steps.h"
#include "data/remote/login_result.h"
#include "data/remote/remote_api.h"
#include "data/store/app_database.h"
#include "server_process.h"
#include "state/session_test_support.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

using server::test::ServerProcess;
using test::SessionRig;
using test::settle;

QStringList column(SessionRig& rig, const char* sql)
{
    QStringList out;
    Statement statement(rig.db().ready(), sql);
    while (statement.step())
        out << statement.column(0).textForm();
    return out;
}

TEST(LocalRecordsJourney, SeatsAndImportedCopiesOutlivePullsAndReachTheServer)
{
    if (!ServerProcess::available())
        GTEST_SKIP() << "the server program is not part of this build";
    ServerProcess process;
    const QString password =
        process.addAccount(QStringLiteral("alice@example.test"), QStringLiteral("alice"));
    ASSERT_TRUE(process.start());
    SessionRig rig;
    rig.pointAt(process.siteRoot());
    rig.restart();
    ASSERT_FALSE(rig.restored().isSignedIn());
    ASSERT_TRUE(settle(rig.auth().logIn(QStringLiteral("alice"), password)));
    ASSERT_TRUE(rig.auth().isSignedIn());

    AppDatabase& db = rig.db();
    const Campaign saga = db.createCampaign(QStringLiteral("Saga"), QString());
    db.addMember(saga.uuid, QStringLiteral("Ann"));
    const ImportReport imported = json_import::importText(db, QStringLiteral(R"({
      "characters": [{"uuid": "old-hero", "name": "Imported hero", "sheet_json": {}}],
      "campaigns": [{"uuid": "old-tomb", "name": "Imported tomb", "data_json": {}}],
      "campaign_members": [{"campaign_uuid": "old-tomb", "character_uuid": "old-hero",
                            "display_name": "Hero's player"}]
    })"));
    ASSERT_EQ(imported.imported, 2) << imported.error.toStdString();

    const QStringList seats{"Ann", "Hero's player"};
    const auto everythingStays = [&](const char* when) {
        EXPECT_EQ(column(rig, "SELECT display_name FROM campaign_members ORDER BY id"), seats) << when;
        EXPECT_EQ(column(rig, "SELECT name FROM characters"), QStringList{"Imported hero"}) << when;
        EXPECT_EQ(column(rig, "SELECT name FROM campaigns ORDER BY name"),
                  (QStringList{"Imported tomb", "Saga"}))
            << when;
    };
    // A pull before anything went out, then the push, then pulls after it and after a restart.
    ASSERT_TRUE(settle(rig.auth().refreshFromServer()));
    everythingStays("pulled before the push");
    ASSERT_TRUE(settle(rig.sync().flush()));
    ASSERT_EQ(rig.count("SELECT COUNT(*) FROM sync_outbox"), 0) << rig.log.everything().toStdString();
    for (int pull = 0; pull < 2; ++pull) {
        ASSERT_TRUE(settle(rig.auth().refreshFromServer()));
        everythingStays("pulled after the push");
    }
    rig.restart();
    ASSERT_TRUE(rig.restored().isSignedIn());
    ASSERT_TRUE(settle(rig.auth().refreshFromServer()));
    everythingStays("pulled after a restart");

    // The server holds the copies, and no seat.
    const QString apiRoot = process.siteRoot() + QStringLiteral("/api/desktop/");
    QFuture<LoginResult> login = RemoteApi(apiRoot).login(QStringLiteral("alice"), password);
    ASSERT_TRUE(settle(login));
    QFuture<Json> pulled = RemoteApi(apiRoot, login.result().token).pull();
    ASSERT_TRUE(settle(pulled));
    const Json& account = pulled.result();
    ASSERT_EQ(account["characters"].size(), 1u);
    EXPECT_EQ(account["characters"][0]["name"], "Imported hero");
    EXPECT_EQ(account["campaigns"].size(), 2u);
    EXPECT_EQ(account["campaign_members"].size(), 0u);
}

} // namespace
} // namespace rurevuru
