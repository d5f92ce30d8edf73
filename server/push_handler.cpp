#include "push_handler.h"

#include "hub_pictures.h"
#include "member_spans.h"
#include "service.h"

#include "data/json/json_input.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <mutex>
#include <set>

namespace rurevuru::server {

namespace {

const char* const kEntityKinds[] = {"characters", "campaigns", "npcs", "calendar_sessions"};

QString textOf(const Json& value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

// The result of one list entry names it the way the client's refused-keys reading expects.
Json resultOf(const Json& entry, bool ok, const char* error = nullptr)
{
    Json result = Json::object();
    const Json& uuid = json::member(entry, "uuid");
    if (!uuid.is_null())
        result["uuid"] = uuid;
    else
        result["id"] = json::member(entry, "id");
    result["ok"] = ok;
    if (!ok)
        result["error"] = error;
    return result;
}

QByteArray contentTypeOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    if (suffix == QLatin1String("webp"))
        return "image/webp";
    return "application/octet-stream";
}

bool isWholeNumberOrNull(const Json& value)
{
    return value.is_null() || value.is_number();
}

} // namespace

PushHandler::PushHandler(Service& service, const AccountRecord& account)
    : m_service(service), m_storage(service.m_storage), m_account(account)
{}

Json PushHandler::run(Json payload)
{
    Json results = Json::object();
    for (const char* kind : kEntityKinds)
        if (payload.contains(kind))
            results[kind] = entities(kind, payload[kind]);
    if (payload.contains("campaigns"))
        campaignsWritten();
    if (payload.contains("contacts"))
        results["contacts"] = contacts(payload["contacts"]);
    if (payload.contains("shares"))
        results["shares"] = shares(payload["shares"]);
    if (payload.contains("notifications"))
        results["notifications"] = notifications(payload["notifications"]);
    for (const char* member : {"entity_pins", "pins_timer", "appearance"})
        if (payload.contains(member))
            results[member] = single(member, payload[member]);
    return results;
}

Json PushHandler::entities(const char* kind, Json& entries)
{
    Json results = Json::array();
    if (!entries.is_array())
        return results;
    for (Json& entry : entries) {
        const QString uuid = textOf(json::member(entry, "uuid")).trimmed();
        if (!entry.is_object() || uuid.isEmpty()) {
            results.push_back(resultOf(entry, false, "Missing uuid."));
            continue;
        }
        Json result = resultOf(entry, true);
        if (!storeEntity(QString::fromLatin1(kind), uuid, entry)) {
            result["ok"] = false;
            result["error"] = "Invalid entry.";
        }
        results.push_back(std::move(result));
    }
    return results;
}

bool PushHandler::storeEntity(const QString& kind, const QString& uuid, Json& entry)
{
    const Json& op = json::member(entry, "op");
    if (op == "delete") {
        m_storage.deleteDocument(m_account.uuid, kind, uuid);
        return true;
    }
    if (!op.is_null() && op != "upsert")
        return false;
    Json row = std::move(entry);
    row.erase("op");
    row["uuid"] = uuid.toStdString();
    if (kind == QLatin1String("campaigns"))
        row = storeMapImages(std::move(row));
    const std::optional<Json> previous = m_storage.documentMember(m_account.uuid, kind, uuid, "created_at");
    Json createdAt = previous ? *previous : json::member(row, "updated_at");
    if (createdAt.is_null())
        createdAt = m_service.nowIso().toStdString();
    row["created_at"] = createdAt;
    m_storage.putDocument(m_account.uuid, kind, uuid, row);
    return true;
}

// Inlined map pictures are kept as attachments of the account; the map keeps only the
// identifier. The same picture pushed again keeps its identifier.
Json PushHandler::storeMapImages(Json campaign)
{
    if (!campaign.contains("data_json") || !campaign["data_json"].is_object())
        return campaign;
    Json& hub = campaign["data_json"];
    if (!hub.contains("maps") || !hub["maps"].is_array())
        return campaign;
    for (Json& map : hub["maps"]) {
        if (!map.is_object() || !map.contains("image_base64"))
            continue;
        const QByteArray bytes = QByteArray::fromBase64(textOf(map["image_base64"]).toLatin1());
        const QString name = textOf(json::member(map, "image_name"));
        map.erase("image_base64");
        map.erase("image_name");
        if (bytes.isEmpty())
            continue;
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        std::optional<QString> id = m_storage.attachmentIdByDigest(m_account.uuid, digest);
        if (!id) {
            id = QString::number(m_storage.nextNumber(QStringLiteral("attachment")));
            m_storage.putAttachment(
                AttachmentRecord{*id, m_account.uuid, digest, contentTypeOf(name), bytes});
        }
        map["image_id"] = id->toStdString();
    }
    return campaign;
}

namespace {

const char* const kCampaignWrites = "campaign_writes";

} // namespace

void PushHandler::campaignsWritten()
{
    const std::int64_t revision = m_storage.nextNumber(QString::fromLatin1(kCampaignWrites));
    m_storage.putDocument(m_account.uuid, QString::fromLatin1(kCampaignWrites), QStringLiteral("revision"),
                          Json{{"n", revision}});
}

std::int64_t PushHandler::campaignsRevision(Storage& storage, const QString& userUuid)
{
    const std::optional<Json> revision = storage.documentMember(
        userUuid, QString::fromLatin1(kCampaignWrites), QStringLiteral("revision"), "n");
    return revision && revision->is_number_integer() ? revision->get<std::int64_t>() : 0;
}

namespace {

QString idOf(std::string_view text)
{
    return textOf(json::tryParse(text).value_or(Json()));
}

// Adds the pictures one stored campaign shows to `used`; false when its hub cannot be read.
// The campaign is the server's own compact text, so its hub's maps are found by the
// structure alone. A hub sent as text is a document from outside however long it was
// kept, and is read by the members the check needs as its escapes are decoded: read into
// values, a dense one took ten times its text.
bool addPicturesShown(std::string_view campaign, std::set<QString>& used)
{
    const auto hub = memberSpans(campaign, {"data_json"});
    if (!hub || !(*hub)[0])
        return true;
    const std::string_view data = *(*hub)[0];
    if (data.starts_with('"'))
        return data.size() >= 2 && data.ends_with('"') &&
               addTextHubPictures(data.substr(1, data.size() - 2), used);
    const auto maps = memberSpans(data, {"maps"});
    const auto elements = maps && (*maps)[0] ? elementSpans(*(*maps)[0]) : std::nullopt;
    for (const std::string_view map : elements ? *elements : std::vector<std::string_view>())
        if (const auto id = memberSpans(map, {"image_id"}); id && (*id)[0] && *(*id)[0] != "null")
            used.insert(idOf(*(*id)[0]));
    return true;
}

} // namespace

// A picture goes with the last map or campaign that showed it. The campaigns are read one
// at a time, and one account's check at a time in the whole server: each holds a stored
// campaign's text while it reads it, up to a push's size.
std::optional<std::vector<QString>> PushHandler::unusedPictures(Storage& storage, const QString& userUuid,
                                                                std::int64_t* bytesRead)
{
    std::vector<QString> stored = storage.attachmentIdsOf(userUuid);
    if (stored.empty())
        return stored; // nothing to look for in the campaigns
    static std::mutex oneAtATime;
    const std::lock_guard guard(oneAtATime);
    std::set<QString> used;
    bool readable = true;
    storage.documentTexts(userUuid, QStringLiteral("campaigns"), [&](std::string_view campaign) {
        if (bytesRead != nullptr)
            *bytesRead += std::int64_t(campaign.size());
        readable = readable && addPicturesShown(campaign, used);
    });
    if (!readable)
        return std::nullopt;
    std::vector<QString> unused;
    for (QString& id : stored)
        if (used.count(id) == 0)
            unused.push_back(std::move(id));
    return unused;
}

Json PushHandler::contacts(const Json& entries)
{
    Json results = Json::array();
    if (!entries.is_array())
        return results;
    const QString kind = QStringLiteral("contacts");
    for (const Json& entry : entries) {
        const QString uuid = textOf(json::member(entry, "uuid")).trimmed();
        const Json& op = json::member(entry, "op");
        if (!entry.is_object() || uuid.isEmpty()) {
            results.push_back(resultOf(entry, false, "Missing uuid."));
        } else if (op == "add") {
            QString identity = textOf(json::member(entry, "identity")).trimmed();
            const std::optional<AccountRecord> other =
                m_storage.accountByLogin(identity.isEmpty() ? uuid : identity);
            if (!other || other->uuid == m_account.uuid) {
                results.push_back(resultOf(entry, false, "No other account has that name."));
                continue;
            }
            const std::optional<Json> previous = m_storage.document(m_account.uuid, kind, other->uuid);
            m_storage.putDocument(
                m_account.uuid, kind, other->uuid,
                Json{{"uuid", other->uuid.toStdString()},
                     {"username", other->username.toStdString()},
                     {"is_favorite", previous ? json::member(*previous, "is_favorite") == true : false},
                     {"is_saved", true}});
            results.push_back(resultOf(entry, true));
        } else if (op == "remove") {
            m_storage.deleteDocument(m_account.uuid, kind, uuid);
            results.push_back(resultOf(entry, true));
        } else if (op == "favorite") {
            if (std::optional<Json> contact = m_storage.document(m_account.uuid, kind, uuid)) {
                (*contact)["is_favorite"] = json::member(entry, "is_favorite") == true;
                m_storage.putDocument(m_account.uuid, kind, uuid, *contact);
            }
            results.push_back(resultOf(entry, true));
        } else {
            results.push_back(resultOf(entry, false, "Unknown operation."));
        }
    }
    return results;
}

Json PushHandler::shares(const Json& entries)
{
    Json results = Json::array();
    if (!entries.is_array())
        return results;
    for (const Json& entry : entries) {
        const Json& op = json::member(entry, "op");
        if (!entry.is_object()) {
            results.push_back(resultOf(entry, false, "Invalid entry."));
        } else if (op == "share_sheet") {
            results.push_back(shareSheet(entry));
        } else if (op == "unshare_sheet") {
            m_storage.deleteShare(m_account.uuid, textOf(json::member(entry, "character_uuid")).trimmed(),
                                  textOf(json::member(entry, "shared_with_uuid")).trimmed());
            results.push_back(resultOf(entry, true));
        } else if (op == "leave_campaign") {
            // Nothing joins an account to another's campaign here, so there is nothing to leave.
            results.push_back(resultOf(entry, true));
        } else {
            results.push_back(resultOf(entry, false, "Unknown operation."));
        }
    }
    return results;
}

// What an entry needs of the sheet is whether it is stored and its name, each read by its
// key and once a push: a sheet read whole for each entry held the writer a second per
// entry at the largest sizes.
std::optional<QString> PushHandler::sheetName(const QString& sheet)
{
    if (const auto known = m_sheetNames.find(sheet); known != m_sheetNames.end())
        return known->second;
    const QString characters = QStringLiteral("characters");
    std::optional<QString> name;
    if (!sheet.isEmpty() && m_storage.hasDocument(m_account.uuid, characters, sheet))
        name = textOf(m_storage.documentMember(m_account.uuid, characters, sheet, "name").value_or(Json()));
    m_sheetNames.emplace(sheet, name);
    return name;
}

Json PushHandler::shareSheet(const Json& entry)
{
    const QString sheet = textOf(json::member(entry, "character_uuid")).trimmed();
    const QString identity = textOf(json::member(entry, "identity")).trimmed();
    const std::optional<QString> name = identity.isEmpty() ? std::nullopt : sheetName(sheet);
    if (!name)
        return resultOf(entry, false, "No such sheet or player.");
    QString permission = textOf(json::member(entry, "permission")).trimmed();
    if (permission.isEmpty())
        permission = QStringLiteral("view");

    ShareRecord share{m_account.uuid, sheet, identity, {}, identity, permission, m_service.nowIso()};
    const std::optional<AccountRecord> recipient = m_storage.accountByLogin(identity);
    if (recipient && recipient->uuid != m_account.uuid) {
        share.recipient = recipient->uuid;
        share.recipientUuid = recipient->uuid;
    }
    const std::optional<ShareRecord> stored = m_storage.share(m_account.uuid, sheet, share.recipient);
    if (stored)
        share.sharedAt = stored->sharedAt;
    m_storage.putShare(share);
    if (!stored && !share.recipientUuid.isEmpty() && !noticeSentLately(sheet, share.recipientUuid))
        notify(share.recipientUuid, QStringLiteral("sheet_shared"),
               m_account.username + QStringLiteral(" shared a sheet with you"), *name);
    return resultOf(entry, true);
}

// Sharing, unsharing and sharing a sheet again tells its recipient once an hour at most;
// the notice's time is kept with the owner's account, where no pull reads it.
bool PushHandler::noticeSentLately(const QString& sheet, const QString& recipientUuid)
{
    constexpr std::int64_t hourMs = std::int64_t(60) * 60 * 1000;
    const QString kind = QStringLiteral("share_notices");
    const QString key = sheet + QLatin1Char('|') + recipientUuid;
    const std::int64_t now = m_service.nowMs();
    const std::optional<Json> sent = m_storage.documentMember(m_account.uuid, kind, key, "at_ms");
    if (sent && sent->is_number_integer() && now - sent->get<std::int64_t>() < hourMs)
        return true;
    m_storage.putDocument(m_account.uuid, kind, key, Json{{"at_ms", now}});
    return false;
}

void PushHandler::notify(const QString& userUuid, const QString& type, const QString& title,
                         const QString& body)
{
    const std::int64_t id = m_storage.nextNumber(QStringLiteral("notification"));
    m_storage.putDocument(userUuid, QStringLiteral("notifications"), QString::number(id),
                          Json{{"id", id},
                               {"type", type.toStdString()},
                               {"title", title.toStdString()},
                               {"body", body.toStdString()},
                               {"link_url", ""},
                               {"is_read", false},
                               {"created_at", m_service.nowIso().toStdString()}});
}

// The operations of one push come to one change: a notice is gone when any entry deletes
// it, else read when any entry marks it or all of them read (a push adds no notice to its
// own account). So each stored notice is changed once a push, by its key, whatever the
// number of entries.
Json PushHandler::notifications(const Json& entries)
{
    Json results = Json::array();
    if (!entries.is_array())
        return results;
    const QString kind = QStringLiteral("notifications");
    bool allRead = false;
    std::set<QString> read;
    std::set<QString> deleted;
    for (const Json& entry : entries) {
        const Json& op = json::member(entry, "op");
        if (!entry.is_object() || !(op == "mark_all_read" || op == "mark_read" || op == "delete")) {
            results.push_back(resultOf(entry, false, "Unknown operation."));
            continue;
        }
        // A notice's key is its id as text.
        const QString id = textOf(json::member(entry, "id"));
        if (op == "mark_all_read")
            allRead = true;
        else
            (op == "delete" ? deleted : read).insert(id);
        results.push_back(resultOf(entry, true));
    }
    for (const QString& id : deleted)
        m_storage.deleteDocument(m_account.uuid, kind, id);
    if (allRead)
        m_storage.setDocumentMember(m_account.uuid, kind, std::nullopt, "is_read", true);
    else
        for (const QString& id : read)
            if (deleted.count(id) == 0)
                m_storage.setDocumentMember(m_account.uuid, kind, id, "is_read", true);
    return results;
}

// The pins, the table timer and the appearance are each stored whole. A pin whose order
// is not a number would make every later pull of the account fail, so it is refused here.
Json PushHandler::single(const char* member, const Json& value)
{
    bool valid = false;
    if (std::string_view(member) == "entity_pins") {
        valid = value.is_array();
        for (const Json& pin : valid ? value : Json::array())
            valid = valid && pin.is_object() && isWholeNumberOrNull(json::member(pin, "sort_order"));
    } else {
        valid = value.is_object();
    }
    if (!valid)
        return Json{{"ok", false}, {"error", "Invalid value."}};
    m_storage.putDocument(m_account.uuid, QStringLiteral("account"), QString::fromLatin1(member), value);
    return Json{{"ok", true}};
}

} // namespace rurevuru::server
