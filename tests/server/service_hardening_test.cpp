#include "data/json/json_input.h"
#include "data/remote/remote_api.h"
#include "server/push_checks.h"
#include "service_test_support.h"
#include "support/store_fixture.h"

#include <algorithm>
#include <ctime>
#include <limits>

using namespace rurevuru;
using namespace rurevuru::server;
using namespace rurevuru::server::test;

namespace {

QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// `count` entries of `entry`, as a list.
QByteArray entries(int count, const QByteArray& entry = "{}")
{
    QByteArray list = "[";
    for (int i = 0; i < count; ++i)
        list += (i == 0 ? "" : ",") + entry;
    return list + "]";
}

// `count` members of an object, without its braces.
QByteArray wideMembers(std::size_t count)
{
    QByteArray members;
    for (std::size_t i = 0; i < count; ++i)
        members += (i == 0 ? "\"m" : ",\"m") + QByteArray::number(qulonglong(i)) + "\":0";
    return members;
}

class ServiceHardening : public ServiceFixture
{
protected:
    ServiceReply push(const QByteArray& body, const QByteArray& token)
    {
        return call("POST", "push", body, token);
    }

    // The pull as the client reads it: through the reply's unwrap into a fresh store.
    void expectPullApplies(const QByteArray& token)
    {
        const ServiceReply pulled = call("GET", QStringLiteral("pull"), {}, token);
        ASSERT_EQ(pulled.status, 200);
        const Json snapshot = RemoteApi::unwrap(pulled.status, pulled.contentType, pulled.body);
        rurevuru::test::OpenStore store;
        EXPECT_NO_THROW(store.db.applyRemotePull(snapshot));
    }

    int signInStatus(const char* login, const char* password, const char* peer = "10.0.0.1")
    {
        ServiceRequest request;
        request.method = "POST";
        request.inApi = true;
        request.endpoint = QStringLiteral("login");
        request.peer = QString::fromLatin1(peer);
        request.body = QByteArray::fromStdString(Json{{"login", login}, {"password", password}}.dump());
        return service->handle(request).status;
    }
};

// A payload whose values the pull could not read is refused whole, naming the entry and
// the field (in words, and as "entry" for the client where its key can come back), and
// leaves every later pull of the owner and of a recipient readable.
TEST_P(ServiceHardening, PushesThePullCouldNotReadAreRefused)
{
    const QByteArray deepSheet = R"({"characters":[{"uuid":"deep","name":"D","sheet_json":)" +
                                 nested(push_checks::kMaxEntryNesting) + "}]}";
    struct Case
    {
        const char* what;
        QByteArray body;
        int status;
        const char* named;
        const char* entry = nullptr; // the refusal's "entry", none when absent
    };
    const Case cases[] = {
        {"a list that is text", R"({"characters":"x"})", 400, "characters"},
        {"a uuid that is a number", R"({"npcs":[{"uuid":5,"name":"N"}]})", 400, "uuid"},
        {"a count sent as text", R"({"calendar_sessions":[{"uuid":"s1","link_count":"3"}]})", 400,
         "calendar_sessions s1: \"link_count\"", R"({"list":"calendar_sessions","uuid":"s1"})"},
        {"an encounter round as text",
         R"({"campaigns":[{"uuid":"k1","data_json":{"encounters":[{"uuid":"e1","round":"2"}]}}]})", 400,
         "campaigns k1 encounter e1: \"round\"", R"({"list":"campaigns","uuid":"k1"})"},
        {"a combatant's hit points as text inside a text hub",
         R"({"campaigns":[{"uuid":"k1","data_json":"{\"encounters\":[{\"uuid\":\"e1\",\"combatants\":[{\"name\":\"O\",\"hp\":\"5\"}]}]}"}]})",
         400, "\"hp\"", R"({"list":"campaigns","uuid":"k1"})"},
        // A hub sent as text is a document of its own, read within the limits for its size.
        {"a text hub denser than its own size allows",
         R"({"campaigns":[{"uuid":"k2","data_json":")" + entries(200000, "[]") + R"("}]})", 400,
         "campaigns k2: \"data_json\" cannot be read: it holds more than",
         R"({"list":"campaigns","uuid":"k2"})"},
        {"a sheet nested too deeply for a recipient's pull", deepSheet, 400, "characters deep: nested",
         R"({"list":"characters","uuid":"deep"})"},
        {"a fraction is a number",
         R"({"calendar_sessions":[{"uuid":"s2","link_count":3.7,"stars_wishes_count":null}]})", 200, nullptr},
        {"a sheet as deep as may be",
         R"({"characters":[{"uuid":"c1","name":"C","sheet_json":)" +
             nested(push_checks::kMaxEntryNesting - 1) + "}]}",
         200, nullptr},
        {"share it", R"({"shares":[{"op":"share_sheet","character_uuid":"c1","identity":"bob"}]})", 200,
         nullptr},
        // Each entry costs a result and its storage work whatever its size.
        {"more entries than one push may carry", "{\"characters\":" + entries(1001) + "}", 400,
         "at most 1000 entries"},
        {"entries counted over every list",
         "{\"characters\":" + entries(600) + ",\"notifications\":" + entries(401, "5") + "}", 400,
         "at most 1000 entries"},
        {"a list named with an escape", "{\"charac\\u0074ers\":" + entries(1001, "[]") + "}", 400,
         "at most 1000 entries"},
        {"entries whose texts hold brackets, commas and quotes",
         "{ \"characters\" : " + entries(1001, R"( { "n" : "[,\"]\\" , "l" : [ [ ] , { } ] } )") + "}", 400,
         "at most 1000 entries"},
        {"as many such entries as one push may carry",
         "{\"notifications\":" + entries(1000, R"({"op":"mark_read","id":7,"n":"[,\"]\\","l":[[],{}]})") +
             "}",
         200, nullptr},
        {"as many entries as one push may carry",
         "{\"notifications\":" + entries(1000, R"({"op":"mark_read","id":7})") + "}", 200, nullptr},
        {"pins count as entries", "{\"entity_pins\":" + entries(1001) + "}", 400, "at most 1000 entries"},
        {"pins count with the rows beside them",
         "{\"npcs\":" + entries(500, R"({"uuid":"n"})") + ",\"entity_pins\":" + entries(501) + "}", 400,
         "at most 1000 entries"},
        {"as many pins and rows as one push may carry",
         "{\"npcs\":" + entries(500, R"({"uuid":"n"})") + ",\"entity_pins\":" + entries(500) + "}", 200,
         nullptr},
        {"an object wider than any document of ours",
         R"({"characters":[{"uuid":"w","sheet_json":{)" + wideMembers(json::maxInputMembers + 1) + "}}]}",
         400, "more than 10000 members"},
        {"values denser than any document of ours",
         "{\"appearance\":{\"dense\":" + entries(400000, "0") + "}}", 400, "values"},
        {"a uuid longer than a result may echo",
         R"({"npcs":[{"uuid":")" + QByteArray(1025, 'u') + R"(","name":"N"}]})", 400, "longer than 1024"},
        {"an id that is a list", R"({"notifications":[{"op":"delete","id":[1,2,3]}]})", 400, "\"id\""},
        {"the first refused entry is named, by its id when it has no uuid",
         R"({"notifications":[{"op":"delete","id":7,"n":)" + nested(push_checks::kMaxEntryNesting) + "}]}",
         400, "nested", R"({"list":"notifications","id":7})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ServiceReply reply = push(c.body, aliceToken);
        EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
        if (c.named != nullptr) {
            EXPECT_TRUE(json::stringOr(bodyOf(reply)["error"]).contains(QLatin1String(c.named)))
                << reply.body.toStdString();
        }
        if (c.status == 400) {
            EXPECT_EQ(bodyOf(reply)["ok"], Json(false));
            EXPECT_EQ(json::member(bodyOf(reply), "entry"),
                      c.entry ? json::parse(std::string_view(c.entry)) : Json())
                << reply.body.toStdString();
        }
    }
    expectPullApplies(aliceToken);
    expectPullApplies(bobToken);
    EXPECT_EQ(bodyOf(call("GET", "pull", {}, bobToken))["shared"]["incoming_sheets"].size(), 1u);
}

// Two owners' sheets that happen to share an identifier reach their common recipient as
// two sheets; sharing one again within the hour tells the recipient once.
TEST_P(ServiceHardening, SharedSheetsAreKeptApartByOwnerAndToldOnce)
{
    const AccountRecord carol =
        service->addAccount(QStringLiteral("c@example.test"), QStringLiteral("carol"), QStringLiteral("pw"));
    const QByteArray carolToken = service->openSession(carol.uuid);
    const QByteArray share = R"({"shares":[{"op":"share_sheet","character_uuid":"same","identity":"bob"}]})";
    const QByteArray unshare =
        R"({"shares":[{"op":"unshare_sheet","character_uuid":"same","shared_with_uuid":")" +
        bob.uuid.toUtf8() + "\"}]}";
    ASSERT_EQ(push(R"({"characters":[{"uuid":"same","name":"Alice's"}]})", aliceToken).status, 200);
    ASSERT_EQ(push(R"({"characters":[{"uuid":"same","name":"Carol's"}]})", carolToken).status, 200);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(push(share, aliceToken).status, 200);
        ASSERT_EQ(push(unshare, aliceToken).status, 200);
    }
    ASSERT_EQ(push(share, aliceToken).status, 200);
    ASSERT_EQ(push(share, carolToken).status, 200);

    const Json pulled = bodyOf(call("GET", "pull", {}, bobToken));
    const Json& incoming = pulled["shared"]["incoming_sheets"];
    ASSERT_EQ(incoming.size(), 2u);
    EXPECT_EQ(incoming[0]["name"], Json("Alice's"));
    EXPECT_EQ(incoming[1]["name"], Json("Carol's"));
    EXPECT_EQ(pulled["notifications"].size(), 2u); // one from each owner
    expectPullApplies(bobToken);

    clock.advanceMillis(std::int64_t(61) * 60 * 1000);
    ASSERT_EQ(push(unshare, aliceToken).status, 200);
    ASSERT_EQ(push(share, aliceToken).status, 200);
    EXPECT_EQ(bodyOf(call("GET", "pull", {}, bobToken))["notifications"].size(), 3u);
}

// A pull asks for room for exactly the reply it then makes, whatever it carries: lists
// empty and filled, sheets shared either way, contacts with their connections. A reply
// larger than the room it asked for outgrew its buffer and was copied whole at its end.
TEST_P(ServiceHardening, APullAsksForExactlyTheRoomItTakes)
{
    const auto askedAndMade = [&](const QByteArray& token) {
        ServiceRequest request;
        request.method = "GET";
        request.inApi = true;
        request.endpoint = QStringLiteral("pull");
        request.bearerToken = token;
        qint64 asked = -1;
        request.roomForReply = [&](qint64 bytes) {
            asked = bytes;
            return true;
        };
        const ServiceReply reply = service->handle(request);
        EXPECT_EQ(reply.status, 200);
        return std::pair{asked, qint64(reply.body.size())};
    };
    const auto expectExact = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const QByteArray& token : {aliceToken, bobToken}) {
            const auto [asked, made] = askedAndMade(token);
            EXPECT_EQ(asked, made);
        }
    };
    expectExact("nothing stored");
    const QByteArray large(600 * 1024, 'x');
    ASSERT_EQ(
        push(R"({"characters":[{"uuid":"c1","name":"Ærwen \"the\" Bold","sheet_json":{"notes":"é"}},)"
             R"({"uuid":"c2","name":"Two","sheet_json":{}}],"campaigns":[{"uuid":"k1","data_json":"{}"}],)"
             R"("appearance":{"theme_mode":"dark"},"pins_timer":{"running":false}})",
             aliceToken)
            .status,
        200);
    ASSERT_EQ(
        push("{\"characters\":[{\"uuid\":\"b1\",\"sheet_json\":{\"notes\":\"" + large + "\"}}]}", bobToken)
            .status,
        200);
    expectExact("own lists");
    ASSERT_EQ(push(R"({"shares":[{"op":"share_sheet","character_uuid":"c1","identity":"bob"},)"
                   R"({"op":"share_sheet","character_uuid":"c2","identity":"nobody"}],)"
                   R"("contacts":[{"op":"add","uuid":"bob","identity":"bob"}]})",
                   aliceToken)
                  .status,
              200);
    ASSERT_EQ(push(R"({"shares":[{"op":"share_sheet","character_uuid":"b1","identity":"alice"}],)"
                   R"("contacts":[{"op":"add","uuid":"alice","identity":"alice"}]})",
                   bobToken)
                  .status,
              200);
    expectExact("sheets shared either way, contacts and notifications");
    const Json pulled = bodyOf(call("GET", "pull", {}, aliceToken));
    EXPECT_EQ(pulled["shared"]["incoming_sheets"][0]["sheet_json"]["notes"].get<std::string>().size(),
              std::size_t(large.size()));
    EXPECT_EQ(pulled["contacts"][0]["shared_out"][0]["name"], Json("Ærwen \"the\" Bold"));
    EXPECT_EQ(pulled["contacts"][0]["shared_in"][0]["uuid"], Json("b1"));
    EXPECT_EQ(pulled["shared"]["outgoing_sheets"].size(), 2u);
    expectPullApplies(aliceToken);
    expectPullApplies(bobToken);
}

TEST_P(ServiceHardening, AMapPictureGoesWithItsMapOrCampaign)
{
    const QByteArray twoMaps = R"({"campaigns":[{"uuid":"k1","data_json":{"maps":[
        {"uuid":"m1","image_base64":"QUFBQQ==","image_name":"a.png"},
        {"uuid":"m2","image_base64":"QkJCQg==","image_name":"b.png"}]}}]})";
    ASSERT_EQ(push(twoMaps, aliceToken).status, 200);
    auto pictureStatus = [&](const char* id) {
        return call("GET", "attachment", {}, aliceToken, QByteArray("id=") + id).status;
    };
    EXPECT_EQ(pictureStatus("1"), 200);
    EXPECT_EQ(pictureStatus("2"), 200);
    const Json maps = bodyOf(call("GET", "pull", {}, aliceToken))["campaigns"][0]["data_json"]["maps"];
    Json kept = Json::array({maps[1]});
    ASSERT_EQ(
        push(QByteArray::fromStdString(
                 Json{{"campaigns", Json::array({Json{{"uuid", "k1"}, {"data_json", Json{{"maps", kept}}}}})}}
                     .dump()),
             aliceToken)
            .status,
        200);
    EXPECT_EQ(pictureStatus("1"), 404);
    EXPECT_EQ(pictureStatus("2"), 200);
    // A hub sent as text shows its pictures as well.
    ASSERT_EQ(
        push(R"({"campaigns":[{"uuid":"k2","data_json":"{\"maps\":[{\"image_id\":\"2\"}]}"}]})", aliceToken)
            .status,
        200);
    ASSERT_EQ(push(R"({"campaigns":[{"uuid":"k1","op":"delete"}]})", aliceToken).status, 200);
    EXPECT_EQ(pictureStatus("2"), 200);
    ASSERT_EQ(push(R"({"campaigns":[{"uuid":"k2","op":"delete"}]})", aliceToken).status, 200);
    EXPECT_EQ(pictureStatus("2"), 404);
}

// Five failures for a name, or from an address, make each further attempt wait: 1 s,
// then 2 s, doubling up to 30 s; the right password is refused too while it waits.
TEST_P(ServiceHardening, RepeatedFailuresMakeSignInsWait)
{
    for (int i = 0; i < SignInThrottle::kFreeFailures; ++i)
        EXPECT_EQ(signInStatus("alice", "wrong"), 401);
    EXPECT_EQ(signInStatus("ALICE@example.test", "pw-a"), 429);
    EXPECT_EQ(signInStatus("bob", "pw-b", "10.0.0.2"), 200); // another name from elsewhere
    clock.advanceMillis(1000);
    EXPECT_EQ(signInStatus("alice", "wrong"), 401);
    clock.advanceMillis(1999);
    EXPECT_EQ(signInStatus("alice", "pw-a", "10.0.0.3"), 429);
    clock.advanceMillis(1);
    EXPECT_EQ(signInStatus("alice", "pw-a", "10.0.0.3"), 200);

    // From one address, guesses over many names.
    for (const char* name : {"n1", "n2", "n3", "n4", "n5"})
        EXPECT_EQ(signInStatus(name, "x", "10.0.0.9"), 401);
    ServiceRequest request;
    request.method = "POST";
    request.inApi = true;
    request.endpoint = QStringLiteral("login");
    request.peer = QStringLiteral("10.0.0.9");
    request.body = R"({"login":"bob","password":"pw-b"})";
    const ServiceReply locked = service->handle(request);
    EXPECT_EQ(locked.status, 429);
    EXPECT_TRUE(locked.body.contains("Try again in 1 second.")) << locked.body.toStdString();
    for (int i = 0; i < 12; ++i) {
        clock.advanceMillis(SignInThrottle::kLongestWaitMs);
        EXPECT_EQ(signInStatus("n6", "x", "10.0.0.9"), 401);
    }
    EXPECT_EQ(signInStatus("bob", "pw-b", "10.0.0.9"), 429);
    clock.advanceMillis(SignInThrottle::kLongestWaitMs);
    EXPECT_EQ(signInStatus("bob", "pw-b", "10.0.0.9"), 200);
}

// An unknown name is checked against a stored-looking password as well, so its answer
// takes about as long as a wrong password's.
TEST_P(ServiceHardening, AnUnknownAccountCostsAsMuchAsAWrongPassword)
{
    // The two are timed in turns, by the processor time of this thread (the service answers
    // on it), and the fastest of each is compared: on a busy machine the wall clock also
    // counts the turns other processes took, the thread's own time only the work.
    auto threadNanos = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
    };
    auto timed = [&](const char* login) {
        clock.advanceMillis(SignInThrottle::kLongestWaitMs); // never made to wait
        const double started = threadNanos();
        EXPECT_EQ(signInStatus(login, "wrong", ""), 401);
        return threadNanos() - started;
    };
    double unknown = std::numeric_limits<double>::max();
    double wrong = std::numeric_limits<double>::max();
    for (int i = 0; i < 9; ++i) {
        unknown = std::min(unknown, timed("nobody-at-all"));
        wrong = std::min(wrong, timed("bob"));
    }
    EXPECT_GT(unknown, wrong * 0.3);
    EXPECT_LT(unknown, wrong * 3);
}

// The settings are measured as the store writes them: every digit of a number, and a text
// with its escapes. Counted by their raw bytes and one byte a number, an appearance of
// 200 KB was taken under a limit of 16 KiB.
TEST(PushChecks, SettingsAreMeasuredAsTheStoreWritesThem)
{
    const Json values[] = {
        Json(nullptr),
        Json(true),
        Json(false),
        Json(0),
        Json(7),
        Json(-7),
        Json(1234567890),
        Json(std::numeric_limits<std::int64_t>::min()),
        Json(std::numeric_limits<std::int64_t>::max()),
        Json(std::numeric_limits<std::uint64_t>::max()),
        Json(0.1),
        Json(3.0),
        Json(-0.0),
        Json(1e300),
        Json(-2.5e-300),
        Json("plain"),
        Json("\"quoted\" \\ back/slash"),
        Json("\n\r\t\b\f"),
        Json(std::string("\x01\x1f\x7f", 3)),
        Json("Ærwen é 漢字 🐉"),
        json::parse(std::string_view(R"({"k\"e\\y\n":[1,-22,3.5,"\u0002",{"":null}],"b":[true,false,[]]})")),
    };
    for (const Json& value : values) {
        const std::size_t stored = json::dumpCompact(value).size();
        SCOPED_TRACE(json::dumpCompact(value));
        EXPECT_FALSE(push_checks::textLongerThan(value, stored));
        EXPECT_TRUE(push_checks::textLongerThan(value, stored - 1));
    }
}

// An appearance of numbers and escaped texts at its limit is taken, one byte past it refused.
TEST_P(ServiceHardening, ASettingIsTakenAtItsLimitAndRefusedOneBytePast)
{
    // Numbers of ten digits, and a text of quotes and line ends, each byte written as two,
    // padded to exactly `bytes` as stored.
    const auto ofStoredSize = [](const char* member, std::size_t bytes) {
        Json value = Json::object();
        value["n"] = Json::array();
        for (int i = 0; i < 600; ++i)
            value["n"].push_back(1000000000 + i);
        value["t"] = std::string(2000, '"') + std::string(2000, '\n');
        if (std::string_view(member) == "entity_pins")
            value = Json::array({Json{{"sort_order", 1234567890}, {"t", value}}});
        const std::size_t base = json::dumpCompact(value).size();
        Json& text = value.is_array() ? value[0]["t"]["t"] : value["t"];
        text = text.get<std::string>() + std::string(bytes - base, 'a');
        return value;
    };
    for (const auto& [member, bytes] : push_checks::kSettingLimits) {
        SCOPED_TRACE(member);
        const Json atLimit = ofStoredSize(member, bytes);
        ASSERT_EQ(json::dumpCompact(atLimit).size(), bytes);
        const Json past = ofStoredSize(member, bytes + 1);
        EXPECT_EQ(push(QByteArray::fromStdString(json::dumpCompact(Json{{member, past}})), aliceToken).status,
                  400);
        const ServiceReply taken =
            push(QByteArray::fromStdString(json::dumpCompact(Json{{member, atLimit}})), aliceToken);
        EXPECT_EQ(taken.status, 200) << taken.body.left(300).toStdString();
    }
    expectPullApplies(aliceToken);
}

INSTANTIATE_TEST_SUITE_P(Storages, ServiceHardening,
                         ::testing::Values(StorageKind::memory, StorageKind::sqlite), storageName);

// A command run beside the server (adding an account) writes to the file between two
// requests; the server's next write still goes through.
TEST(SqliteStorageShared, AWriteFromAnotherConnectionLeavesTheNextPushThrough)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("server.sqlite"));
    rurevuru::test::FakeClock clock;
    SqliteStorage serving(path, 50);
    Service service(serving, ServiceConfig{QString(), 1000}, &clock);
    const AccountRecord alice =
        service.addAccount(QStringLiteral("a@example.test"), QStringLiteral("alice"), QStringLiteral("pw"));
    ServiceRequest push;
    push.method = "POST";
    push.inApi = true;
    push.endpoint = QStringLiteral("push");
    push.bearerToken = service.openSession(alice.uuid);
    push.body = R"({"npcs":[{"uuid":"n1","name":"Gob","op":"upsert"}]})";
    ASSERT_EQ(service.handle(push).status, 200);
    ASSERT_EQ(service.handle(push).status, 200); // reads the stored row's creation time
    {
        SqliteStorage tool(path, 50);
        Service(tool, ServiceConfig{QString(), 1000}, &clock)
            .addAccount(QStringLiteral("b@example.test"), QStringLiteral("bob"), QStringLiteral("pw"));
    }
    EXPECT_EQ(service.handle(push).status, 200);
}

} // namespace
