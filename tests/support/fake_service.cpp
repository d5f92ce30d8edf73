/*
 * Turns recorded HTTP requests into calls on the local server's service and its replies into
 * scripted ones, and lets tests seed and inspect the data behind them. Requests pass straight
 * through, except a POST to "push" while some keys are refused. Such a push is filtered before the
 * service sees it, and the refusals are then merged into the results. The service works on the
 * memory storage held beside it, so seeded data and pushed data meet in one place.
 */
#include "fake_service.h"

namespace rurevuru::test {

namespace {

// Few iterations: tests add accounts and sign in by the hundred.
constexpr int kTestIterations = 1000;

const char* const kLists[] = {"characters", "campaigns", "npcs",         "calendar_sessions",
                              "contacts",   "shares",    "notifications"};
// Pairs a push member that holds one value, not a list, with the key that refuse() takes for it.
struct Single
{
    const char* member;
    const char* key;
};
const Single kSingles[] = {
    {"entity_pins", "pins:all"}, {"pins_timer", "pins_timer:account"}, {"appearance", "appearance:account"}};

// The uuid wins when an entry has both; id is used only when uuid is null. An entry with neither
// gives an empty string.
QString keyOf(const Json& entry)
{
    const Json& uuid = json::member(entry, "uuid");
    const Json& key = uuid.is_null() ? json::member(entry, "id") : uuid;
    return key.is_null() ? QString() : json::textOf(key).trimmed();
}

ScriptedReply toScripted(const server::ServiceReply& reply)
{
    return ScriptedReply::text(reply.status, reply.contentType, reply.body);
}

} // namespace

Json FakeUser::toJson() const
{
    // The password is left out on purpose of the JSON form; tests read it from the struct.
    return Json{{"id", id},
                {"uuid", uuid.toStdString()},
                {"email", email.toStdString()},
                {"username", username.toStdString()},
                {"created_at", createdAt.toStdString()}};
}

FakeService::FakeService(QString siteRoot)
    : m_service(m_storage, server::ServiceConfig{std::move(siteRoot), kTestIterations})
{
    // A catalog with revision "1" is in place from the start, until setCatalog() replaces it.
    m_service.setCatalog(server::CatalogRecord{QStringLiteral("1")});
}

ScriptedReply FakeService::handle(const RecordedRequest& request)
{
    server::ServiceRequest call;
    call.method = request.method;
    call.inApi = request.path.startsWith(QLatin1String("/api/desktop/"));
    call.endpoint = request.endpoint;
    call.query = request.query;
    const QByteArray authorization = request.header("authorization");
    // The match is case-sensitive, and 7 is the length of "Bearer " with its space. Any other
    // scheme leaves the token unset.
    if (authorization.startsWith("Bearer "))
        call.bearerToken = authorization.mid(7);
    call.body = request.body;
    if (call.endpoint == QLatin1String("push") && call.method == "POST" && !m_refused.empty())
        return pushWithRefusals(call);
    return toScripted(m_service.handle(call));
}

// Refused entries are taken out before the service sees the push, and their refusals put
// back in their places among the service's results.
ScriptedReply FakeService::pushWithRefusals(const server::ServiceRequest& request)
{
    const std::optional<Json> parsed = json::tryParse(request.body.toStdString());
    // A body that isn't a JSON object has no entries to refuse, so the service answers it as it
    // came.
    if (!parsed || !parsed->is_object())
        return toScripted(m_service.handle(request));
    // Entries are removed from this copy; the parsed original keeps the order needed for merging
    // below.
    Json payload = *parsed;
    const Json refusal = Json{{"ok", false}, {"error", "Refused."}};
    Json refusedSingles = Json::object();
    for (const Single& single : kSingles)
        if (payload.contains(single.member) && m_refused.contains(QString::fromLatin1(single.key))) {
            payload.erase(single.member);
            refusedSingles[single.member] = refusal;
        }
    for (const char* list : kLists) {
        if (!payload.contains(list) || !payload[list].is_array())
            continue;
        Json kept = Json::array();
        for (const Json& entry : payload[list])
            if (!m_refused.contains(keyOf(entry)))
                kept.push_back(entry);
        payload[list] = kept;
    }
    server::ServiceRequest filtered = request;
    filtered.body = QByteArray::fromStdString(json::dumpCompact(payload));
    const server::ServiceReply reply = m_service.handle(filtered);
    std::optional<Json> body = json::tryParse(reply.body.toStdString());
    // When the push as a whole fails, or has no results object, the service's reply goes back
    // without refusals.
    if (reply.status != 200 || !body || !json::member(*body, "results").is_object())
        return toScripted(reply);

    Json& results = (*body)["results"];
    for (const char* list : kLists) {
        if (!parsed->contains(list) || !(*parsed)[list].is_array())
            continue;
        const Json stored = json::member(results, list);
        Json merged = Json::array();
        // Walks the original entries and takes the service's results in turn, which relies on one
        // result per kept entry, in order. With A, B, C pushed and B refused, the service sees A,
        // C and returns two results; the merged list is A's result, the refusal of B, then C's
        // result.
        std::size_t next = 0;
        for (const Json& entry : (*parsed)[list]) {
            if (m_refused.contains(keyOf(entry))) {
                Json result = Json::object();
                // The refusal names the entry by the same field that keyOf() chose, so the client
                // can match it.
                if (!json::member(entry, "uuid").is_null())
                    result["uuid"] = entry["uuid"];
                else
                    result["id"] = json::member(entry, "id");
                result["ok"] = false;
                result["error"] = "Refused.";
                merged.push_back(result);
            } else if (stored.is_array() && next < stored.size()) {
                merged.push_back(stored[next++]);
            }
        }
        results[list] = merged;
    }
    for (const auto& [member, value] : refusedSingles.items())
        results[member] = value;
    return ScriptedReply::json(200, *body);
}

FakeUser FakeService::addUser(const QString& email, const QString& username, const QString& password)
{
    const server::AccountRecord account = m_service.addAccount(email, username, password);
    // The password comes from the argument; the other fields come from the account the service
    // created.
    return FakeUser{account.id, account.uuid, account.email, account.username, password, account.createdAt};
}

QString FakeService::issueToken(const QString& userUuid)
{
    return QString::fromLatin1(m_service.openSession(userUuid));
}

void FakeService::setNotifications(const QString& userUuid, const Json& list)
{
    const QString kind = QStringLiteral("notifications");
    // The whole list is stored between one begin and one commit.
    m_storage.begin(true);
    for (const Json& item : list) {
        const Json& id = json::member(item, "id");
        const QString key =
            id.is_null() ? QStringLiteral("seeded-%1").arg(m_storage.nextNumber(kind)) : json::textOf(id);
        // The generated key, such as "seeded-3", is used for storage only; the item itself still
        // has no id.
        m_storage.putDocument(userUuid, kind, key, item);
    }
    m_storage.commit();
}

void FakeService::setCatalog(const Json& entries, const Json& favorites, const QString& revision)
{
    m_service.setCatalog(server::CatalogRecord{revision, entries, favorites});
}

void FakeService::setAttachment(const QString& id, const QByteArray& bytes, const QByteArray& contentType,
                                const QString& ownerUuid)
{
    // The owner comes second here but last in this method's own parameters.
    m_service.putAttachment(id, ownerUuid, bytes, contentType);
}

QList<Json> FakeService::listOf(const QString& kind)
{
    QList<Json> list;
    for (const Json& item : m_service.submissions(kind))
        list.append(item);
    return list;
}

} // namespace rurevuru::test
