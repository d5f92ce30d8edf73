#include "fake_service.h"

#include <QUrlQuery>

namespace rurevuru::test {

namespace {

const char* const kEntityLists[] = {"characters", "campaigns", "npcs", "calendar_sessions"};

ScriptedReply ok(Json members = Json::object())
{
    Json body = Json{{"ok", true}};
    for (auto& [key, value] : members.items())
        body[key] = value;
    return ScriptedReply::json(200, body);
}

ScriptedReply failure(int status, const char* error)
{
    return ScriptedReply::json(status, Json{{"ok", false}, {"error", error}});
}

ScriptedReply pleaseLogIn()
{
    return failure(401, "Please log in.");
}

QString textOf(const Json& value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

QString bearerOf(const RecordedRequest& request)
{
    const QByteArray header = request.header("authorization");
    return header.startsWith("Bearer ") ? QString::fromUtf8(header.mid(7)) : QString();
}

QString queryValue(const RecordedRequest& request, const QString& key)
{
    // Form encoding: "+" is a space.
    QByteArray query = request.query;
    query.replace('+', ' ');
    return QUrlQuery(QString::fromLatin1(query)).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

Json FakeUser::toJson() const
{
    return Json{{"id", id},
                {"uuid", uuid.toStdString()},
                {"email", email.toStdString()},
                {"username", username.toStdString()},
                {"created_at", createdAt.toStdString()}};
}

FakeService::FakeService(QString siteRoot)
    : m_siteRoot(std::move(siteRoot)),
      m_version(Json{{"ok", true},
                     {"version", "1.0.2"},
                     {"apps_path", "apps.php"},
                     {"downloads", Json{{"windows", Json{{"available", false}, {"url", ""}}}}}})
{}

ScriptedReply FakeService::handle(const RecordedRequest& request)
{
    const QString& endpoint = request.endpoint;
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    if (endpoint == QLatin1String("ping") && get)
        return ok(Json{{"time", "2025-01-01T12:00:00.000Z"}});
    if (endpoint == QLatin1String("version") && get)
        return ScriptedReply::json(200, m_version);
    if (endpoint == QLatin1String("me") && get)
        return me(request);
    if (endpoint == QLatin1String("pull") && get)
        return pull(request);
    if (endpoint == QLatin1String("catalog") && get)
        return catalog(request);
    if (endpoint == QLatin1String("attachment") && get)
        return attachment(request);
    if (endpoint == QLatin1String("login") && post)
        return login(request);
    if (endpoint == QLatin1String("logout") && post)
        return logout(request);
    if (endpoint == QLatin1String("forgot") && post)
        return forgot(request);
    if (endpoint == QLatin1String("waitlist") && post)
        return waitlistJoin(request);
    if (endpoint == QLatin1String("feedback") && post)
        return feedbackSend(request);
    if (endpoint == QLatin1String("push") && post)
        return push(request);
    static const QStringList known = {"ping",  "version", "me",     "pull",     "catalog",  "attachment",
                                      "login", "logout",  "forgot", "waitlist", "feedback", "push"};
    if (known.contains(endpoint))
        return failure(405, "Method not allowed.");
    if (request.path.startsWith(QLatin1String("/api/desktop/")))
        return failure(404, "Not found.");
    return ScriptedReply::text(404, "text/html; charset=utf-8",
                               "<!DOCTYPE html><html><body><h1>Not Found</h1></body></html>");
}

FakeUser FakeService::addUser(const QString& email, const QString& username, const QString& password)
{
    FakeUser user;
    user.id = static_cast<std::int64_t>(m_accounts.size()) + 1;
    user.uuid = QStringLiteral("00000000-0000-4000-9000-%1").arg(user.id, 12, 10, QLatin1Char('0'));
    user.email = email;
    user.username = username;
    user.password = password;
    Account account;
    account.user = user;
    account.shared = Json{{"incoming_sheets", Json::array()},
                          {"outgoing_sheets", Json::array()},
                          {"joined_campaigns", Json::array()},
                          {"owned_campaigns", Json::array()}};
    for (const char* list : kEntityLists)
        account.rows[list] = Json::object();
    m_accounts.push_back(std::move(account));
    return user;
}

QString FakeService::issueToken(const QString& userUuid)
{
    const QString token = QStringLiteral("tok-%1-%2").arg(++m_nextToken).arg(userUuid.right(4));
    m_tokens.insert(token, userUuid);
    return token;
}

void FakeService::revokeAllTokens()
{
    m_tokens.clear();
}

FakeService::Account* FakeService::accountByUuid(const QString& uuid)
{
    for (Account& account : m_accounts)
        if (account.user.uuid == uuid)
            return &account;
    return nullptr;
}

const FakeService::Account* FakeService::accountByUuid(const QString& uuid) const
{
    return const_cast<FakeService*>(this)->accountByUuid(uuid);
}

FakeService::Account* FakeService::accountOf(const RecordedRequest& request)
{
    const QString token = bearerOf(request);
    if (token.isEmpty() || !m_tokens.contains(token))
        return nullptr;
    return accountByUuid(m_tokens.value(token));
}

void FakeService::setNotifications(const QString& userUuid, const Json& list)
{
    if (Account* account = accountByUuid(userUuid))
        account->notifications = list;
}

void FakeService::setCampaignMembers(const QString& userUuid, const Json& list)
{
    if (Account* account = accountByUuid(userUuid))
        account->members = list;
}

void FakeService::setShared(const QString& userUuid, const Json& shared)
{
    if (Account* account = accountByUuid(userUuid))
        account->shared = shared;
}

void FakeService::setCatalog(const Json& entries, const Json& favorites, const QString& revision)
{
    m_catalogEntries = entries;
    m_catalogFavorites = favorites;
    m_catalogRevision = revision;
}

void FakeService::setAttachment(const QString& id, const QByteArray& bytes, const QByteArray& contentType)
{
    m_attachments.insert(id, Attachment{bytes, contentType});
}

ScriptedReply FakeService::me(const RecordedRequest& request)
{
    Account* account = accountOf(request);
    if (account == nullptr)
        return pleaseLogIn();
    return ok(Json{{"user", account->user.toJson()}});
}

ScriptedReply FakeService::login(const RecordedRequest& request)
{
    const Json body = request.json();
    const QString login = textOf(json::member(body, "login")).trimmed();
    const QString password = textOf(json::member(body, "password"));
    for (const Account& account : m_accounts) {
        const FakeUser& user = account.user;
        const bool named = login.compare(user.email, Qt::CaseInsensitive) == 0 ||
                           login.compare(user.username, Qt::CaseInsensitive) == 0;
        if (named && password == user.password) {
            const QString token = issueToken(user.uuid);
            return ok(Json{{"token", token.toStdString()},
                           {"user", user.toJson()},
                           {"env", Json{{"site_root", m_siteRoot.toStdString()}}}});
        }
    }
    return failure(401, "Invalid login or password.");
}

ScriptedReply FakeService::logout(const RecordedRequest& request)
{
    m_tokens.remove(bearerOf(request));
    return ok();
}

ScriptedReply FakeService::forgot(const RecordedRequest& request)
{
    const QString login = textOf(json::member(request.json(), "login")).trimmed();
    if (login.isEmpty())
        return failure(422, "Enter your email or username.");
    Json members = Json{{"message", "If that account exists, a reset link is on its way."}};
    for (const Account& account : m_accounts) {
        if (login.compare(account.user.email, Qt::CaseInsensitive) == 0 ||
            login.compare(account.user.username, Qt::CaseInsensitive) == 0)
            members["reset_url"] =
                (m_siteRoot + QStringLiteral("/reset.php?user=") + account.user.uuid).toStdString();
    }
    return ok(members);
}

ScriptedReply FakeService::waitlistJoin(const RecordedRequest& request)
{
    const Json body = request.json();
    const QString email = textOf(json::member(body, "email")).trimmed();
    if (!email.contains(QLatin1Char('@')))
        return failure(422, "Enter a valid email address.");
    m_waitlist.append(body);
    return ok(Json{{"message", "You are on the waiting list."}});
}

ScriptedReply FakeService::feedbackSend(const RecordedRequest& request)
{
    const Json body = request.json();
    if (textOf(json::member(body, "message")).trimmed().isEmpty())
        return failure(422, "Write a message first.");
    Json stored = body;
    const Account* account = accountOf(request);
    stored["user_uuid"] = account ? Json(account->user.uuid.toStdString()) : Json();
    m_feedback.append(stored);
    return ok();
}

ScriptedReply FakeService::pull(const RecordedRequest& request)
{
    Account* account = accountOf(request);
    if (account == nullptr)
        return pleaseLogIn();
    const Json data = snapshotOf(account->user.uuid);
    Json snapshot = Json{{"ok", true}};
    for (const auto& [key, value] : data.items())
        snapshot[key] = value;
    return ScriptedReply::json(200, snapshot);
}

Json FakeService::snapshotOf(const QString& userUuid) const
{
    const Account* account = accountByUuid(userUuid);
    if (account == nullptr)
        return Json::object();
    Json user = account->user.toJson();
    if (!account->appearance.is_null())
        user["appearance"] = account->appearance;
    Json snapshot = Json{{"user", user}};
    auto listOf = [](const Json& byKey) {
        Json list = Json::array();
        for (const auto& [key, row] : byKey.items())
            list.push_back(row);
        return list;
    };
    snapshot["characters"] = listOf(account->rows.at("characters"));
    snapshot["campaigns"] = listOf(account->rows.at("campaigns"));
    snapshot["campaign_members"] = account->members;
    snapshot["npcs"] = listOf(account->rows.at("npcs"));
    snapshot["calendar_sessions"] = listOf(account->rows.at("calendar_sessions"));
    snapshot["entity_pins"] = account->pins;
    snapshot["contacts"] = listOf(account->contacts);
    snapshot["shared"] = account->shared;
    snapshot["notifications"] = account->notifications;
    if (!account->pinsTimer.is_null())
        snapshot["pins_timer"] = account->pinsTimer;
    return snapshot;
}

ScriptedReply FakeService::catalog(const RecordedRequest& request)
{
    if (accountOf(request) == nullptr)
        return pleaseLogIn();
    const QString revision = queryValue(request, QStringLiteral("revision"));
    if (!revision.isEmpty() && revision == m_catalogRevision)
        return ok(Json{{"unchanged", true}, {"catalog_revision", m_catalogRevision.toStdString()}});
    return ok(Json{{"catalog_revision", m_catalogRevision.toStdString()},
                   {"catalog_entries", m_catalogEntries},
                   {"catalog_favorites", m_catalogFavorites}});
}

ScriptedReply FakeService::attachment(const RecordedRequest& request)
{
    if (accountOf(request) == nullptr)
        return pleaseLogIn();
    const QString id = queryValue(request, QStringLiteral("id"));
    if (!m_attachments.contains(id))
        return failure(404, "Attachment not found.");
    const Attachment& stored = m_attachments[id];
    return ScriptedReply::text(200, stored.contentType, stored.bytes);
}

Json FakeService::resultFor(const Json& entry, const QString& key)
{
    Json result = Json::object();
    const Json& uuid = json::member(entry, "uuid");
    if (!uuid.is_null())
        result["uuid"] = uuid;
    else
        result["id"] = json::member(entry, "id");
    result["ok"] = !m_refused.contains(key);
    if (m_refused.contains(key))
        result["error"] = "Refused.";
    return result;
}

ScriptedReply FakeService::push(const RecordedRequest& request)
{
    Account* account = accountOf(request);
    if (account == nullptr)
        return pleaseLogIn();
    const Json payload = request.json();
    if (!payload.is_object())
        return failure(400, "Invalid payload.");
    Json results = Json::object();
    for (const char* list : kEntityLists)
        if (payload.contains(list))
            results[list] = pushEntities(*account, list, payload[list]);
    if (payload.contains("contacts"))
        results["contacts"] = pushContacts(*account, payload["contacts"]);
    if (payload.contains("shares"))
        results["shares"] = pushShares(*account, payload["shares"]);
    if (payload.contains("notifications"))
        results["notifications"] = pushNotifications(*account, payload["notifications"]);

    auto single = [&](const char* member, const QString& key, Json& target) {
        if (!payload.contains(member))
            return;
        const bool accepted = !m_refused.contains(key);
        if (accepted)
            target = payload[member];
        results[member] = accepted ? Json{{"ok", true}} : Json{{"ok", false}, {"error", "Refused."}};
    };
    single("entity_pins", QStringLiteral("pins:all"), account->pins);
    single("pins_timer", QStringLiteral("pins_timer:account"), account->pinsTimer);
    single("appearance", QStringLiteral("appearance:account"), account->appearance);
    return ok(Json{{"results", results}});
}

Json FakeService::pushEntities(Account& account, const char* member, const Json& entries)
{
    Json results = Json::array();
    if (!entries.is_array())
        return results;
    Json& rows = account.rows[member];
    for (const Json& entry : entries) {
        const QString uuid = textOf(json::member(entry, "uuid")).trimmed();
        if (!entry.is_object() || uuid.isEmpty())
            continue;
        Json result = resultFor(entry, uuid);
        if (result["ok"].get<bool>()) {
            const std::string key = uuid.toStdString();
            if (json::member(entry, "op") == "delete") {
                rows.erase(key);
            } else {
                Json row = entry;
                row.erase("op");
                if (std::string(member) == "campaigns")
                    row = storeMapImages(row);
                const Json& previous = json::member(rows, key);
                row["created_at"] =
                    previous.is_object() ? previous["created_at"] : json::member(entry, "updated_at");
                rows[key] = row;
            }
        }
        results.push_back(result);
    }
    return results;
}

// The service keeps inlined map pictures as attachments and hands back their identifier.
Json FakeService::storeMapImages(Json campaign)
{
    Json& hub = campaign["data_json"];
    if (!hub.is_object() || !hub.contains("maps") || !hub["maps"].is_array())
        return campaign;
    for (Json& map : hub["maps"]) {
        if (!map.is_object() || !map.contains("image_base64"))
            continue;
        const QString id = QString::number(++m_nextAttachment);
        const QByteArray bytes = QByteArray::fromBase64(map["image_base64"].get<std::string>().c_str());
        setAttachment(id, bytes, "application/octet-stream");
        map.erase("image_base64");
        map.erase("image_name");
        map["image_id"] = id.toStdString();
    }
    return campaign;
}

Json FakeService::pushContacts(Account& account, const Json& entries)
{
    Json results = Json::array();
    for (const Json& entry : entries.is_array() ? entries : Json::array()) {
        const QString uuid = textOf(json::member(entry, "uuid")).trimmed();
        const std::string op = textOf(json::member(entry, "op")).toStdString();
        Json result = resultFor(entry, uuid);
        if (result["ok"].get<bool>() && !uuid.isEmpty()) {
            const std::string key = uuid.toStdString();
            if (op == "add")
                account.contacts[key] =
                    Json{{"uuid", key}, {"username", key}, {"is_favorite", false}, {"is_saved", true}};
            else if (op == "remove")
                account.contacts.erase(key);
            else if (op == "favorite" && account.contacts.contains(key))
                account.contacts[key]["is_favorite"] = json::member(entry, "is_favorite");
        }
        results.push_back(result);
    }
    return results;
}

Json FakeService::pushShares(Account& account, const Json& entries)
{
    Json results = Json::array();
    Json& outgoing = account.shared["outgoing_sheets"];
    Json& joined = account.shared["joined_campaigns"];
    for (const Json& entry : entries.is_array() ? entries : Json::array()) {
        const QString uuid = textOf(json::member(entry, "uuid")).trimmed();
        const std::string op = textOf(json::member(entry, "op")).toStdString();
        Json result = resultFor(entry, uuid);
        if (result["ok"].get<bool>()) {
            const Json sheet = json::member(entry, "character_uuid");
            if (op == "share_sheet") {
                const Json& character = json::member(account.rows["characters"], textOf(sheet).toStdString());
                outgoing.push_back(Json{{"uuid", sheet},
                                        {"name", character.is_object() ? character["name"] : Json("Shared")},
                                        {"shared_with", json::member(entry, "identity")},
                                        {"permission", json::member(entry, "permission")}});
            } else if (op == "unshare_sheet") {
                Json kept = Json::array();
                for (const Json& item : outgoing)
                    if (!(item["uuid"] == sheet &&
                          item["shared_with"] == json::member(entry, "shared_with_uuid")))
                        kept.push_back(item);
                outgoing = kept;
            } else if (op == "leave_campaign") {
                Json kept = Json::array();
                for (const Json& item : joined)
                    if (json::member(item, "uuid") != json::member(entry, "campaign_uuid"))
                        kept.push_back(item);
                joined = kept;
            }
        }
        results.push_back(result);
    }
    return results;
}

Json FakeService::pushNotifications(Account& account, const Json& entries)
{
    Json results = Json::array();
    for (const Json& entry : entries.is_array() ? entries : Json::array()) {
        const QString uuid = textOf(json::member(entry, "uuid")).trimmed();
        const std::string op = textOf(json::member(entry, "op")).toStdString();
        Json result = resultFor(entry, uuid);
        if (result["ok"].get<bool>()) {
            Json kept = Json::array();
            for (Json item : account.notifications) {
                const bool match =
                    op == "mark_all_read" || json::member(item, "id") == json::member(entry, "id");
                if (match && op == "delete")
                    continue;
                if (match)
                    item["is_read"] = true;
                kept.push_back(item);
            }
            account.notifications = kept;
        }
        results.push_back(result);
    }
    return results;
}

} // namespace rurevuru::test
