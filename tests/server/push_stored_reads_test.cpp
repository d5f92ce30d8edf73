#include "data/remote/remote_api.h"
#include "data/store/sqlite_statement.h"
#include "server/push_checks.h"
#include "service_test_support.h"

#include <sqlite3.h>

using namespace rurevuru;
using namespace rurevuru::server;
using namespace rurevuru::server::test;

namespace {

// What a push reads of the account's stored documents, and what it may store for the
// settings every pull carries.
class PushStoredReads : public ServiceFixture
{
protected:
    ServiceReply push(const QByteArray& body, const QByteArray& token)
    {
        return call("POST", "push", body, token);
    }

    Json pulled(const QByteArray& token) { return bodyOf(call("GET", "pull", {}, token)); }

    // Bob's notices by id: whether each is read.
    std::map<std::string, bool> noticesOfBob()
    {
        std::map<std::string, bool> notices;
        const Json snapshot = pulled(bobToken);
        for (const Json& notice : snapshot["notifications"])
            notices[json::textOf(notice["id"]).toStdString()] = notice["is_read"] == true;
        return notices;
    }

    // Alice shares sheets c1..c3 with bob, which tells him three times: notices 1, 2 and 3.
    void giveBobThreeNotices()
    {
        ASSERT_EQ(push(R"({"characters":[{"uuid":"c1","name":"One"},{"uuid":"c2","name":"Two"},)"
                       R"({"uuid":"c3","name":"Three"}]})",
                       aliceToken)
                      .status,
                  200);
        ASSERT_EQ(push(R"({"shares":[{"op":"share_sheet","character_uuid":"c1","identity":"bob"},)"
                       R"({"op":"share_sheet","character_uuid":"c2","identity":"bob"},)"
                       R"({"op":"share_sheet","character_uuid":"c3","identity":"bob"}]})",
                       aliceToken)
                      .status,
                  200);
        ASSERT_EQ(noticesOfBob(), (std::map<std::string, bool>{{"1", false}, {"2", false}, {"3", false}}));
    }
};

QByteArray settingOf(std::size_t bytes)
{
    return R"({"text":")" + QByteArray(qsizetype(bytes), 'x') + "\"}";
}

} // namespace

// Each setting is refused past its size, with a reply naming it; one just within is stored
// and pulled back as it was sent.
TEST_P(PushStoredReads, SettingsLargerThanTheirLimitAreRefusedByName)
{
    for (const auto& [member, bytes] : push_checks::kSettingLimits) {
        SCOPED_TRACE(member);
        const bool list = std::string_view(member) == "entity_pins";
        const auto value = [&](std::size_t size) {
            return list ? "[" + settingOf(size - 13) + "]" : settingOf(size - 11);
        };
        const ServiceReply refused =
            push("{\"" + QByteArray(member) + "\":" + value(bytes + 1) + "}", aliceToken);
        EXPECT_EQ(refused.status, 400);
        EXPECT_NE(bodyOf(refused)["error"].get<std::string>().find(member), std::string::npos)
            << refused.body.toStdString();
        const QByteArray within = value(bytes);
        ASSERT_EQ(within.size(), qsizetype(bytes));
        const ServiceReply stored = push("{\"" + QByteArray(member) + "\":" + within + "}", aliceToken);
        ASSERT_EQ(stored.status, 200) << stored.body.toStdString();
        const Json snapshot = pulled(aliceToken);
        const Json& back =
            std::string_view(member) == "appearance" ? snapshot["user"][member] : snapshot[member];
        EXPECT_EQ(back, json::parse(within.toStdString()));
    }
    // The pull is still what the client reads.
    const ServiceReply reply = call("GET", "pull", {}, aliceToken);
    EXPECT_NO_THROW(RemoteApi::unwrap(reply.status, reply.contentType, reply.body));
}

// The notice operations of one push, in any order, come to what applying them one by one
// did: a deleted notice stays deleted, a marked one read, the rest as they were.
TEST_P(PushStoredReads, NoticeOperationsOfOnePushComeToTheirSum)
{
    giveBobThreeNotices();
    ASSERT_EQ(push(R"({"notifications":[{"op":"mark_read","id":1},{"op":"delete","id":"2"},)"
                   R"({"op":"mark_read","id":2},{"op":"mark_read","id":99},{"op":"unread","id":3}]})",
                   bobToken)
                  .status,
              200);
    EXPECT_EQ(noticesOfBob(), (std::map<std::string, bool>{{"1", true}, {"3", false}}));
    ASSERT_EQ(push(R"({"notifications":[{"op":"mark_all_read"},{"op":"delete","id":3}]})", bobToken).status,
              200);
    EXPECT_EQ(noticesOfBob(), (std::map<std::string, bool>{{"1", true}}));

    // As many operations as a push may carry, each answered.
    QByteArray many = R"({"notifications":[)";
    for (int i = 0; i < 1000; ++i)
        many += i == 0 ? R"({"op":"mark_all_read"})" : R"(,{"op":"mark_all_read"})";
    const ServiceReply reply = push(many + "]}", bobToken);
    ASSERT_EQ(reply.status, 200);
    const Json results = bodyOf(reply)["results"]["notifications"];
    ASSERT_EQ(results.size(), 1000u);
    EXPECT_EQ(results[999]["ok"], Json(true));
}

// Sharing reads the sheet's name as stored, also when one push shares it many times or
// deletes it first; a sheet the account does not keep is refused.
TEST_P(PushStoredReads, SharingNamesTheSheetAsStoredOncePerPush)
{
    const AccountRecord carol =
        service->addAccount(QStringLiteral("c@example.test"), QStringLiteral("carol"), QStringLiteral("pw"));
    const QByteArray carolToken = service->openSession(carol.uuid);
    ASSERT_EQ(push(R"({"characters":[{"uuid":"c1","name":"Ærwen \"the\" Bold"},{"uuid":"c2","name":7},)"
                   R"({"uuid":"gone","name":"Gone"}]})",
                   aliceToken)
                  .status,
              200);
    const ServiceReply reply =
        push(R"({"characters":[{"uuid":"gone","op":"delete"}],"shares":[)"
             R"({"op":"share_sheet","character_uuid":"c1","identity":"bob"},)"
             R"({"op":"share_sheet","character_uuid":"c1","identity":"carol","permission":"edit"},)"
             R"({"op":"share_sheet","character_uuid":"c1","identity":"bob"},)"
             R"({"op":"share_sheet","character_uuid":"c2","identity":"bob"},)"
             R"({"op":"share_sheet","character_uuid":"gone","identity":"bob"},)"
             R"({"op":"share_sheet","character_uuid":"none","identity":"bob"}]})",
             aliceToken);
    ASSERT_EQ(reply.status, 200);
    const Json results = bodyOf(reply)["results"]["shares"];
    ASSERT_EQ(results.size(), 6u);
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i]["ok"], Json(i < 4)) << i;

    const Json bobs = pulled(bobToken)["notifications"];
    ASSERT_EQ(bobs.size(), 2u); // c1 once, though shared twice
    EXPECT_EQ(bobs[0]["body"], Json("Ærwen \"the\" Bold"));
    EXPECT_EQ(bobs[1]["body"], Json("7"));
    EXPECT_EQ(pulled(carolToken)["notifications"][0]["body"], Json("Ærwen \"the\" Bold"));
    const Json outgoing = pulled(aliceToken)["shared"]["outgoing_sheets"];
    ASSERT_EQ(outgoing.size(), 3u);
    EXPECT_EQ(outgoing[1]["permission"], Json("edit"));

    // Renamed, the sheet is named anew by the next push that shares it.
    ASSERT_EQ(push(R"({"characters":[{"uuid":"c1","name":"Renamed"}]})", aliceToken).status, 200);
    clock.advanceMillis(std::int64_t(61) * 60 * 1000);
    ASSERT_EQ(push(R"({"shares":[{"op":"unshare_sheet","character_uuid":"c1","shared_with_uuid":")" +
                       bob.uuid.toUtf8() +
                       R"("},{"op":"share_sheet","character_uuid":"c1","identity":"bob"}]})",
                   aliceToken)
                  .status,
              200);
    EXPECT_EQ(pulled(bobToken)["notifications"][2]["body"], Json("Renamed"));
}

// A hub whose text is not JSON cannot tell which pictures it shows, so none is deleted.
TEST_P(PushStoredReads, AHubThatCannotBeReadKeepsEveryPicture)
{
    ASSERT_EQ(
        push(R"({"campaigns":[{"uuid":"k1","data_json":{"maps":[{"uuid":"m1","image_base64":"QUFBQQ=="}]}},)"
             R"({"uuid":"k2","data_json":"{\"maps\":[{\"image_id\":"}]})",
             aliceToken)
            .status,
        200);
    ASSERT_EQ(push(R"({"campaigns":[{"uuid":"k1","op":"delete"}]})", aliceToken).status, 200);
    EXPECT_EQ(call("GET", "attachment", {}, aliceToken, "id=1").status, 200);
    ASSERT_EQ(push(R"({"campaigns":[{"uuid":"k2","op":"delete"}]})", aliceToken).status, 200);
    EXPECT_EQ(call("GET", "attachment", {}, aliceToken, "id=1").status, 404);
}

// The pictures' check after a small push reads the stored hubs; when they are large the
// worker is told to hand that memory back, once.
TEST_P(PushStoredReads, APictureCheckOverLargeHubsAsksForItsMemoryToBeHandedBack)
{
    const QByteArray notes(2 * 1024 * 1024, 'n');
    ASSERT_EQ(
        push(R"({"campaigns":[{"uuid":"k1","data_json":{"maps":[{"uuid":"m1","image_base64":"QUFBQQ=="}]}},)"
             R"({"uuid":"k2","data_json":"{\"maps\":[],\"notes\":\")" +
                 notes + R"(\"}"}]})",
             aliceToken)
            .status,
        200);
    service->takeLargeRead();
    ASSERT_EQ(push(R"({"campaigns":[{"uuid":"k3"}]})", aliceToken).status, 200);
    EXPECT_TRUE(service->takeLargeRead());
    EXPECT_FALSE(service->takeLargeRead());
    EXPECT_EQ(call("GET", "attachment", {}, aliceToken, "id=1").status, 200);
    ASSERT_EQ(push(R"({"campaigns":[{"uuid":"k2","op":"delete"}]})", aliceToken).status, 200);
    EXPECT_FALSE(service->takeLargeRead());
}

INSTANTIATE_TEST_SUITE_P(Storages, PushStoredReads,
                         ::testing::Values(StorageKind::memory, StorageKind::sqlite), storageName);

// A file written before the sheets' names were kept beside them names its sheets once it
// is opened again.
TEST(SqliteStorageUpgrade, SheetsStoredBeforeNamesWereKeptAreNamed)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("server.sqlite"));
    const QString user = QStringLiteral("u1");
    {
        SqliteStorage storage(path);
        storage.begin(true);
        storage.putDocument(user, QStringLiteral("characters"), QStringLiteral("c1"),
                            Json{{"uuid", "c1"}, {"name", "Old"}});
        storage.putDocument(user, QStringLiteral("characters"), QStringLiteral("c2"), Json{{"uuid", "c2"}});
        storage.commit();
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        execSql(db, "ALTER TABLE documents DROP COLUMN name");
        execSql(db, "PRAGMA user_version = 2");
        sqlite3_close(db);
    }
    SqliteStorage storage(path);
    storage.begin(false);
    EXPECT_EQ(storage.documentMember(user, QStringLiteral("characters"), QStringLiteral("c1"), "name"),
              std::optional<Json>("Old"));
    EXPECT_EQ(storage.documentMember(user, QStringLiteral("characters"), QStringLiteral("c2"), "name"),
              std::nullopt);
    EXPECT_TRUE(storage.hasDocument(user, QStringLiteral("characters"), QStringLiteral("c2")));
    storage.commit();
}
