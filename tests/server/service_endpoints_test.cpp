/*
 * Checks the service's replies in process, by handing it requests through call() or handle()
 * without a socket. The largest test walks a table of requests in order against one service, so
 * later steps read what earlier ones stored, shared or deleted. The other tests build their own
 * requests for replies outside the API, body limits, the order of pulled rows, and the hourly
 * limit on rows added without a session, for which they move the clock by hand. The whole suite
 * runs once for each of two storage kinds.
 */
#include "service_test_support.h"

using namespace rurevuru;
using namespace rurevuru::server;
using namespace rurevuru::server::test;

namespace {

// Selects the token a step sends: nobody sends an empty one, unknownSession a text that no sign-in
// returned.
enum Who { nobody, aliceSession, bobSession, unknownSession };

// One request and what its reply must hold: the status and, when `pointer` is given, the
// JSON value at that pointer ("raw" compares the whole body as bytes instead).
struct Step
{
    // Label for the failure trace. It is empty where a step only checks the effect of the step
    // before it.
    const char* what;
    const char* method;
    const char* endpoint;
    Who who;
    const char* body;
    int status;
    const char* pointer = nullptr;
    // JSON text, parsed before it is compared: a string needs its own quotes, as in R"("alice")",
    // while true and [] stand bare. For "raw" it is the plain bytes.
    const char* expected = nullptr;
    const char* query = "";
};

// Fills the lists that the pull steps read back. Positions matter: c1 comes before c2, so Ann is
// expected at /characters/0 and Bea at /characters/1. The map's picture is sent inline, but the
// pull must show only an image_id in its place, and the attachment step fetches the bytes under
// that id.
const char* const kPushEverything = R"({
 "characters":[{"uuid":"c1","name":"Ann","is_npc":false,"sheet_json":{"level":3},"updated_at":"2025-01-01T10:00:00.000Z","op":"upsert"},
               {"uuid":"c2","name":"Bea","sheet_json":{},"updated_at":"2025-01-01T10:00:00.000Z","op":"upsert"}],
 "campaigns":[{"uuid":"k1","name":"Saga","notes":"","data_json":{"maps":[{"uuid":"m1","imagePath":"/x/map.png",
               "image_base64":"UE5HREFUQQ==","image_name":"map.png"}],"encounters":[]},"updated_at":"2025-01-01T10:00:00.000Z","op":"upsert"}],
 "npcs":[{"uuid":"n1","name":"Gob","is_lite":true,"data_json":{},"op":"upsert"}],
 "calendar_sessions":[{"uuid":"s1","title":"One","starts_at":"2025-02-01T18:00:00.000","links_json":{},"op":"upsert"}],
 "entity_pins":[{"entity_type":"character","entity_id":"c1","sort_order":0}],
 "pins_timer":{"running":false,"mode":"up"},
 "appearance":{"theme":"dark"}})";

// The order is part of the test. For example, the first push stores c1 and c2, a later one adds c3
// at index 2, and after c2 is deleted /characters/1 must be c3. Likewise the picture sent again
// under k2 must come back with image_id "1", the one it got under k1. A step that stores a row can
// therefore shift the indexes that later steps name, and logout has to stay behind every step that
// needs alice's session.
const Step kSteps[] = {
    {"ping answers", "GET", "ping", nobody, "", 200, "/time", R"("2025-01-01T12:00:00.000Z")"},
    {"wrong method", "POST", "ping", nobody, "{}", 405, "/error", R"("Method not allowed.")"},
    {"unknown endpoint", "GET", "nothing", nobody, "", 404, "/error", R"("Not found.")"},
    {"version", "GET", "version", nobody, "", 200, "/version", R"("1.0.2")"},
    {"me without a token", "GET", "me", nobody, "", 401, "/error", R"("Please log in.")"},
    {"me with an unknown token", "GET", "me", unknownSession, "", 401, "/error", R"("Please log in.")"},
    {"me", "GET", "me", aliceSession, "", 200, "/user/username", R"("alice")"},
    {"login by email in capitals", "POST", "login", nobody,
     R"({"login":" ALICE@example.test ","password":"pw-a"})", 200, "/env/site_root",
     R"("http://127.0.0.1:1/r")"},
    {"login, wrong password", "POST", "login", nobody, R"({"login":"alice","password":"pw-b"})", 401,
     "/error", R"("Invalid email or password.")"},
    {"login, unknown account", "POST", "login", nobody, R"({"login":"carol","password":"pw-a"})", 401,
     "/error", R"("Invalid email or password.")"},
    {"login, password trimmed is wrong", "POST", "login", nobody, R"({"login":"alice","password":" pw-a"})",
     401},
    {"login without fields", "POST", "login", nobody, "{}", 422},
    {"login, not JSON", "POST", "login", nobody, "login=alice", 400},
    {"login, not an object", "POST", "login", nobody, "[1]", 400},
    {"login, not UTF-8", "POST", "login", nobody, "{\"login\":\"\xff\xfe\",\"password\":\"x\"}", 400},
    {"push without a session", "POST", "push", nobody, "{}", 401, "/error", R"("Please log in.")"},
    {"push of every kind", "POST", "push", aliceSession, kPushEverything, 200, "/results/campaigns/0",
     R"({"uuid":"k1","ok":true})"},
    {"pull: characters", "GET", "pull", aliceSession, "", 200, "/characters/1/name", R"("Bea")"},
    {"pull: created at the first push", "GET", "pull", aliceSession, "", 200, "/characters/0/created_at",
     R"("2025-01-01T10:00:00.000Z")"},
    {"pull: map picture kept apart", "GET", "pull", aliceSession, "", 200, "/campaigns/0/data_json/maps/0",
     R"({"uuid":"m1","imagePath":"/x/map.png","image_id":"1"})"},
    {"pull: NPCs", "GET", "pull", aliceSession, "", 200, "/npcs/0/uuid", R"("n1")"},
    {"pull: sessions", "GET", "pull", aliceSession, "", 200, "/calendar_sessions/0/starts_at",
     R"("2025-02-01T18:00:00.000")"},
    {"pull: pins", "GET", "pull", aliceSession, "", 200, "/entity_pins/0/entity_id", R"("c1")"},
    {"pull: table timer", "GET", "pull", aliceSession, "", 200, "/pins_timer/mode", R"("up")"},
    {"pull: appearance", "GET", "pull", aliceSession, "", 200, "/user/appearance/theme", R"("dark")"},
    {"pull of another account", "GET", "pull", bobSession, "", 200, "/characters", "[]"},
    {"attachment to its owner", "GET", "attachment", aliceSession, "", 200, "raw", "PNGDATA", "id=1"},
    {"attachment to another account", "GET", "attachment", bobSession, "", 404, "/error",
     R"("Attachment not found.")", "id=1"},
    {"attachment without a session", "GET", "attachment", nobody, "", 401, nullptr, nullptr, "id=1"},
    {"the same picture again keeps its identifier", "POST", "push", aliceSession,
     R"({"campaigns":[{"uuid":"k2","data_json":{"maps":[{"image_base64":"UE5HREFUQQ==","image_name":"a.png"}]},"op":"upsert"}]})",
     200},
    {"", "GET", "pull", aliceSession, "", 200, "/campaigns/1/data_json/maps/0/image_id", R"("1")"},
    {"entries without identifier are refused one by one", "POST", "push", aliceSession,
     R"({"characters":[{"name":"x"},7,{"uuid":"c3","name":"C","op":"upsert"}]})", 200, "/results/characters",
     R"([{"id":null,"ok":false,"error":"Missing uuid."},{"id":null,"ok":false,"error":"Missing uuid."},{"uuid":"c3","ok":true}])"},
    {"pins whose order is not a number are refused", "POST", "push", aliceSession,
     R"({"entity_pins":[{"entity_type":"npc","entity_id":"n1","sort_order":"2"}]})", 200,
     "/results/entity_pins/ok", "false"},
    {"", "GET", "pull", aliceSession, "", 200, "/entity_pins/0/entity_id", R"("c1")"},
    {"share a sheet", "POST", "push", aliceSession,
     R"({"shares":[{"op":"share_sheet","uuid":"share:c1:bob:edit","character_uuid":"c1","identity":"bob","permission":"edit"}]})",
     200, "/results/shares/0/ok", "true"},
    {"the recipient sees it", "GET", "pull", bobSession, "", 200, "/shared/incoming_sheets/0",
     R"({"uuid":"c1","name":"Ann","owner_uuid":"00000000-0000-4000-8000-000000000001","owner_username":"alice","permission":"edit","shared_at":"2025-01-01T12:00:00.000Z","updated_at":"2025-01-01T10:00:00.000Z","sheet_json":{"level":3}})"},
    {"and is told", "GET", "pull", bobSession, "", 200, "/notifications/0/title",
     R"("alice shared a sheet with you")"},
    {"the owner sees whom", "GET", "pull", aliceSession, "", 200,
     "/shared/outgoing_sheets/0/shared_with_uuid", R"("00000000-0000-4000-8000-000000000002")"},
    {"add a contact by name", "POST", "push", aliceSession,
     R"({"contacts":[{"op":"add","identity":"bob","uuid":"bob"},{"op":"add","identity":"nobody","uuid":"nobody"}]})",
     200, "/results/contacts/1/ok", "false"},
    {"the contact lists the shared sheet", "GET", "pull", aliceSession, "", 200, "/contacts/0",
     R"({"uuid":"00000000-0000-4000-8000-000000000002","username":"bob","is_favorite":false,"is_saved":true,"campaigns":[],"shared_out":[{"uuid":"c1","name":"Ann"}],"shared_in":[]})"},
    {"the recipient adds the owner", "POST", "push", bobSession,
     R"({"contacts":[{"op":"add","identity":"alice","uuid":"alice"}]})", 200, "/results/contacts/0/ok",
     "true"},
    {"and sees the sheet shared with him", "GET", "pull", bobSession, "", 200, "/contacts/0/shared_in",
     R"([{"uuid":"c1","name":"Ann"}])"},
    {"mark a notification read", "POST", "push", bobSession,
     R"({"notifications":[{"op":"mark_read","id":1,"uuid":"1"}]})", 200},
    {"", "GET", "pull", bobSession, "", 200, "/notifications/0/is_read", "true"},
    {"stop sharing", "POST", "push", aliceSession,
     R"({"shares":[{"op":"unshare_sheet","uuid":"sheet:c1:00000000-0000-4000-8000-000000000002","character_uuid":"c1","shared_with_uuid":"00000000-0000-4000-8000-000000000002"}]})",
     200},
    {"", "GET", "pull", bobSession, "", 200, "/shared/incoming_sheets", "[]"},
    {"delete a character", "POST", "push", aliceSession, R"({"characters":[{"uuid":"c2","op":"delete"}]})",
     200},
    {"", "GET", "pull", aliceSession, "", 200, "/characters/1/uuid", R"("c3")"},
    {"catalog", "GET", "catalog", aliceSession, "", 200, "/catalog_revision", R"("0")"},
    {"catalog at its revision", "GET", "catalog", aliceSession, "", 200, "/unchanged", "true", "revision=0"},
    {"catalog without a session", "GET", "catalog", nobody, "", 401},
    {"forgot without a login", "POST", "forgot", nobody, R"({"login":"  "})", 422},
    {"forgot", "POST", "forgot", nobody, R"({"login":"alice"})", 200, "/ok", "true"},
    {"waitlist without an address", "POST", "waitlist", nobody, R"({"email":"nope","name":"N"})", 422},
    {"waitlist", "POST", "waitlist", nobody, R"({"email":"n@example.test","name":"N"})", 200, "/message",
     R"("You are on the waiting list.")"},
    {"waitlist for an address with an account", "POST", "waitlist", nobody,
     R"({"email":" BOB@example.test ","name":"B"})", 409, "/error", R"("exists")"},
    {"feedback without a message", "POST", "feedback", nobody, R"({"category":"bug","message":" "})", 422},
    {"feedback", "POST", "feedback", aliceSession, R"({"category":"bug","message":"Hi","page_url":"/"})",
     200},
    {"logout", "POST", "logout", aliceSession, "{}", 200},
    {"the session is over", "GET", "me", aliceSession, "", 401, "/error", R"("Please log in.")"},
};

// Adds nothing to the fixture; it gives these tests a suite name of their own, to which the
// storage kinds are bound at the end.
class ServiceEndpoints : public ServiceFixture
{
};

} // namespace

TEST_P(ServiceEndpoints, AnswerEveryRequestOfTheTable)
{
    for (const Step& step : kSteps) {
        // The token stays the same through the whole table, so the last step sends alice's old
        // token after logout and must get 401.
        const QByteArray token = step.who == aliceSession     ? aliceToken
                                 : step.who == bobSession     ? bobToken
                                 : step.who == unknownSession ? QByteArray("not-a-session")
                                                              : QByteArray();
        const ServiceReply reply =
            call(step.method, QString::fromLatin1(step.endpoint), step.body, token, step.query);
        // Names the step in each failure below, as the checks themselves are the same lines for
        // every step.
        SCOPED_TRACE(std::string(step.method) + " " + step.endpoint + ": " + step.what);
        // A wrong status does not stop the walk, so one run can report several failing steps.
        EXPECT_EQ(reply.status, step.status) << reply.body.toStdString();
        if (step.pointer == nullptr)
            continue;
        // Compared as a string_view because == on two char pointers would compare addresses. A raw
        // body is not JSON, so this branch leaves before the content type check and the parsing.
        if (std::string_view(step.pointer) == "raw") {
            EXPECT_EQ(reply.body, QByteArray(step.expected));
            continue;
        }
        EXPECT_EQ(reply.contentType, "application/json");
        const Json body = bodyOf(reply);
        const Json::json_pointer pointer(step.pointer);
        // at() throws for a pointer that leads nowhere, so a missing value ends the test here with
        // the body printed.
        ASSERT_TRUE(body.contains(pointer)) << reply.body.toStdString();
        // Comparing parsed values keeps white space in the reply from mattering.
        EXPECT_EQ(body.at(pointer), Json::parse(step.expected)) << reply.body.toStdString();
    }
    // The table sends feedback twice; the blank message is refused with 422 and must leave no row.
    // The other was sent with alice's token, so its row carries her uuid.
    const std::vector<Json> feedback = service->submissions(QStringLiteral("feedback"));
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(feedback[0]["user_uuid"], Json(alice.uuid.toStdString()));
    // Of three waitlist requests, the malformed address (422) and the address that has an account
    // (409) store nothing, which leaves one row. Of two forgot requests, the blank login stores
    // nothing either.
    EXPECT_EQ(service->submissions(QStringLiteral("waitlist")).size(), 1u);
    EXPECT_EQ(service->submissions(QStringLiteral("reset")).size(), 1u);
}

TEST_P(ServiceEndpoints, OutsideTheApiIsAnHtmlNotFound)
{
    ServiceRequest request;
    // inApi keeps its default here, unlike in the hand-built API requests below, which set it to
    // true.
    request.method = "GET";
    const ServiceReply reply = service->handle(request);
    EXPECT_EQ(reply.status, 404);
    // Only the start is compared, so a charset may follow the type.
    EXPECT_TRUE(reply.contentType.startsWith("text/html"));
}

TEST_P(ServiceEndpoints, RefusesBodiesTooLargeOrTooDeep)
{
    // The text alone is kMaxBodyBytes long and the wrapping adds 8 bytes, 6 before it and 2 after
    // it. The body is well-formed JSON, so its size is the only ground for the 413.
    const QByteArray large = "{\"a\":\"" + QByteArray(kMaxBodyBytes, 'x') + "\"}";
    EXPECT_EQ(call("POST", QStringLiteral("push"), large, aliceToken).status, 413);
    // 100000 lists inside one another, all closed again. A parser that recursed once per level
    // without a limit could run out of stack here.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    EXPECT_EQ(call("POST", QStringLiteral("push"), deep, aliceToken).status, 400);
    // A plain request afterwards shows that the service still answers.
    EXPECT_EQ(call("GET", QStringLiteral("ping")).status, 200);
}

// The reply is put together from the stored texts: each list comes back in the order its rows
// were first stored, an update keeping a row's place, and the whole is one JSON document.
TEST_P(ServiceEndpoints, APullListsRowsInTheOrderTheyWereFirstStored)
{
    // Leaves out updated_at, so the rows bring no time of their own by which a pull could sort
    // them.
    const auto character = [](const char* uuid, const char* name) {
        return Json{{"uuid", uuid}, {"name", name}, {"sheet_json", Json::object()}, {"op", "upsert"}};
    };
    // Neither the uuids (c9, c1, c5) nor the names are in sorted order, so a pull that sorted by
    // either would fail the comparison below.
    const Json first{
        {"characters", Json::array({character("c9", "Ivy"), character("c1", "Ann"), character("c5", "Eve")})},
        {"npcs", Json::array({{{"uuid", "n2"}, {"name", "Bo"}, {"op", "upsert"}}})}};
    // Holds a new row, c3, ahead of an update that renames c1 from Ann to Ana.
    const Json second{{"characters", Json::array({character("c3", "Cy"), character("c1", "Ana")})}};
    ASSERT_EQ(
        call("POST", QStringLiteral("push"), QByteArray::fromStdString(first.dump()), aliceToken).status,
        200);
    ASSERT_EQ(
        call("POST", QStringLiteral("push"), QByteArray::fromStdString(second.dump()), aliceToken).status,
        200);

    const ServiceReply reply = call("GET", QStringLiteral("pull"), {}, aliceToken);
    ASSERT_EQ(reply.status, 200);
    const Json body = bodyOf(reply);
    ASSERT_TRUE(body.is_object()) << reply.body.toStdString();
    std::vector<std::string> names;
    for (const Json& row : body["characters"])
        names.push_back(row["name"].get<std::string>());
    // c1 keeps the second place it got in the first push although its name changed, and c3 goes to
    // the end although it came before c1 in the second push.
    EXPECT_EQ(names, (std::vector<std::string>{"Ivy", "Ana", "Eve", "Cy"}));
    ASSERT_EQ(body["npcs"].size(), 1u);
    EXPECT_EQ(body["npcs"][0]["uuid"], Json("n2"));
    // A list without rows is still present in the reply, as [].
    EXPECT_EQ(body["campaigns"], Json::array());
    EXPECT_EQ(body["campaign_members"], Json::array());
    EXPECT_EQ(body["ok"], Json(true));
}

// The requests that store a row without a sign-in are bounded: in size, and in how many
// rows each address adds of each kind an hour. Past that an address is told when to come
// back, while other addresses and the other kinds are still taken.
TEST_P(ServiceEndpoints, RowsAddedWithoutASignInAreBoundedPerAddress)
{
    // Builds the request by hand to set the peer, the address by which the limit counts, and sends
    // no token.
    const auto send = [&](const char* endpoint, const char* peer, const QByteArray& body) {
        ServiceRequest request;
        request.method = "POST";
        request.inApi = true;
        request.endpoint = QString::fromLatin1(endpoint);
        request.peer = QString::fromLatin1(peer);
        request.body = body;
        return service->handle(request);
    };
    // `kind` is the name under which the rows are stored, which differs from the endpoint for
    // "forgot" ("reset"). `maxBytes` is the largest body the endpoint takes.
    const struct
    {
        const char* endpoint;
        const char* kind;
        QByteArray body;
        qsizetype maxBytes;
    } forms[] = {
        {"feedback", "feedback", R"({"category":"bug","message":"The map does not load."})", 32 * 1024},
        {"waitlist", "waitlist", R"({"email":"n@example.test","name":"N"})", 4 * 1024},
        {"forgot", "reset", R"({"login":"alice"})", 4 * 1024},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.endpoint);
        // Drops the closing brace and opens one more member, so that the filler lies inside a text
        // and the body stays valid JSON.
        const QByteArray padded = form.body.left(form.body.size() - 1) + R"(,"pad":")";
        // The 2 is the closing quote and brace. For "forgot" the body has 17 bytes and `padded`
        // 24, so 4096 bytes need 4096 - 24 - 2 = 4070 fillers. `bytes` must be at least
        // padded.size() + 2.
        const auto ofSize = [&](qsizetype bytes) {
            return padded + QByteArray(bytes - padded.size() - 2, 'p') + "\"}";
        };
        // One byte past the limit is refused, and the refusal must not use up one of the address's
        // rows: the count below relies on that.
        EXPECT_EQ(send(form.endpoint, "10.0.0.9", ofSize(form.maxBytes + 1)).status, 413);
        EXPECT_EQ(send(form.endpoint, "10.0.0.9", ofSize(form.maxBytes)).status, 200);
        // Starts at 1 because the body of exactly maxBytes was the first row; the loop fills the
        // rest of the allowance.
        for (int i = 1; i < SubmissionLimit::kRowsPerWindow; ++i)
            ASSERT_EQ(send(form.endpoint, "10.0.0.9", form.body).status, 200);
        const ServiceReply refused = send(form.endpoint, "10.0.0.9", form.body);
        EXPECT_EQ(refused.status, 429);
        // The clock has not moved since the first row, so the wait is the full hour: 3600 seconds
        // here, 60 minutes in the message.
        EXPECT_EQ(refused.retryAfterSeconds, 3600);
        EXPECT_EQ(bodyOf(refused)["error"],
                  Json("Too many requests from this address. Try again in 60 minutes."));
        // The limit is kept per address, so a second one is still taken while the first is
        // refused.
        EXPECT_EQ(send(form.endpoint, "10.0.0.10", form.body).status, 200);
        // kRowsPerWindow rows from the first address and one from the second. The bodies refused
        // with 413 and 429 stored nothing.
        EXPECT_EQ(service->submissions(QString::fromLatin1(form.kind)).size(),
                  std::size_t(SubmissionLimit::kRowsPerWindow + 1));
    }
    // The oldest row leaves the window an hour after it was added.
    clock.advanceMillis(SubmissionLimit::kWindowMs - 1);
    // One millisecond short of the window the address is still refused; at exactly kWindowMs its
    // rows no longer count. The earlier feedback rows share one clock time, so they leave the
    // window together.
    EXPECT_EQ(send("feedback", "10.0.0.9", forms[0].body).status, 429);
    clock.advanceMillis(1);
    EXPECT_EQ(send("feedback", "10.0.0.9", forms[0].body).status, 200);
}

// Without this the TEST_P bodies would not run. Each one runs over memory and over SQLite, so both
// storages must give the same replies, and storageName supplies the suffix that tells the runs
// apart.
INSTANTIATE_TEST_SUITE_P(Storages, ServiceEndpoints,
                         ::testing::Values(StorageKind::memory, StorageKind::sqlite), storageName);
