#include "snapshot_builder.h"

#include "service.h"

namespace rurevuru::server {

namespace {

QString textOf(const Json& value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

} // namespace

SnapshotBuilder::SnapshotBuilder(Service& service, const AccountRecord& account)
    : m_service(service), m_storage(service.m_storage), m_account(account)
{}

QByteArray SnapshotBuilder::buildReply()
{
    const QString account = QStringLiteral("account");
    Json user = m_service.userJson(m_account);
    if (std::optional<Json> appearance =
            m_storage.document(m_account.uuid, account, QStringLiteral("appearance")))
        user["appearance"] = std::move(*appearance);
    const std::vector<ShareRecord> outgoing = m_storage.sharesFrom(m_account.uuid);
    const std::vector<ShareRecord> incoming = m_storage.sharesTo(m_account.uuid);
    const Json pins =
        m_storage.document(m_account.uuid, account, QStringLiteral("entity_pins")).value_or(Json::array());
    const Json shared = Json{{"incoming_sheets", incomingSheets(incoming)},
                             {"outgoing_sheets", outgoingSheets(outgoing)},
                             {"joined_campaigns", Json::array()},
                             {"owned_campaigns", Json::array()}};

    std::string text = R"({"ok":true,"user":)" + json::dumpCompact(user);
    auto member = [&text](const char* name, const std::string& value) {
        text += ",\"";
        text += name;
        text += "\":";
        text += value;
    };
    member("characters", rawList("characters"));
    member("campaigns", rawList("campaigns"));
    // Seats at a campaign never travel in a push, so there are none to give back.
    member("campaign_members", "[]");
    member("npcs", rawList("npcs"));
    member("calendar_sessions", rawList("calendar_sessions"));
    member("entity_pins", json::dumpCompact(pins));
    member("contacts", json::dumpCompact(contacts(outgoing, incoming)));
    member("shared", json::dumpCompact(shared));
    member("notifications", rawList("notifications"));
    if (std::optional<Json> timer = m_storage.document(m_account.uuid, account, QStringLiteral("pins_timer")))
        member("pins_timer", json::dumpCompact(*timer));
    text += '}';
    return QByteArray::fromStdString(text);
}

Json SnapshotBuilder::build()
{
    Json snapshot = json::parse(buildReply().toStdString());
    snapshot.erase("ok");
    return snapshot;
}

std::string SnapshotBuilder::rawList(const char* kind)
{
    std::string list = "[";
    for (const std::string& row : m_storage.documentTexts(m_account.uuid, QString::fromLatin1(kind))) {
        if (list.size() > 1)
            list += ',';
        list += row;
    }
    list += ']';
    return list;
}

QString SnapshotBuilder::usernameOf(const QString& uuid)
{
    const std::optional<AccountRecord> account = m_storage.accountByUuid(uuid);
    return account ? account->username : QString();
}

// Each contact lists the sheets shared between the two accounts, either way.
Json SnapshotBuilder::contacts(const std::vector<ShareRecord>& outgoing,
                               const std::vector<ShareRecord>& incoming)
{
    Json rows = Json::array();
    for (Json contact : m_storage.documents(m_account.uuid, QStringLiteral("contacts"))) {
        const QString uuid = textOf(json::member(contact, "uuid"));
        const QString username = usernameOf(uuid);
        if (!username.isEmpty())
            contact["username"] = username.toStdString();
        Json sharedOut = Json::array();
        for (const ShareRecord& share : outgoing)
            if (share.recipientUuid == uuid)
                sharedOut.push_back(share.characterUuid.toStdString());
        Json sharedIn = Json::array();
        for (const ShareRecord& share : incoming)
            if (share.ownerUuid == uuid)
                sharedIn.push_back(share.characterUuid.toStdString());
        contact["campaigns"] = Json::array();
        contact["shared_out"] = sharedOut;
        contact["shared_in"] = sharedIn;
        rows.push_back(std::move(contact));
    }
    return rows;
}

Json SnapshotBuilder::outgoingSheets(const std::vector<ShareRecord>& outgoing)
{
    Json items = Json::array();
    const QString characters = QStringLiteral("characters");
    for (const ShareRecord& share : outgoing) {
        const std::optional<Json> sheet = m_storage.document(m_account.uuid, characters, share.characterUuid);
        if (!sheet)
            continue;
        const QString username =
            share.recipientUuid.isEmpty() ? share.identity : usernameOf(share.recipientUuid);
        items.push_back(Json{{"uuid", share.characterUuid.toStdString()},
                             {"name", json::member(*sheet, "name")},
                             {"shared_with_uuid", share.recipient.toStdString()},
                             {"shared_with_username", username.toStdString()},
                             {"permission", share.permission.toStdString()},
                             {"shared_at", share.sharedAt.toStdString()}});
    }
    return items;
}

// A sheet shared with this account arrives with the owner's current copy of it. Others
// may share any number of sheets with an account, so what their copies add to its pull is
// bounded: past that, a sheet is listed without its copy.
Json SnapshotBuilder::incomingSheets(const std::vector<ShareRecord>& incoming)
{
    Json items = Json::array();
    const QString characters = QStringLiteral("characters");
    std::size_t bytes = 0;
    for (const ShareRecord& share : incoming) {
        std::optional<Json> sheet = m_storage.document(share.ownerUuid, characters, share.characterUuid);
        if (!sheet)
            continue;
        bytes += json::dumpCompact(json::member(*sheet, "sheet_json")).size();
        if (bytes > std::size_t(kMaxBodyBytes))
            (*sheet)["sheet_json"] = Json();
        items.push_back(Json{{"uuid", share.characterUuid.toStdString()},
                             {"name", json::member(*sheet, "name")},
                             {"owner_uuid", share.ownerUuid.toStdString()},
                             {"owner_username", usernameOf(share.ownerUuid).toStdString()},
                             {"permission", share.permission.toStdString()},
                             {"shared_at", share.sharedAt.toStdString()},
                             {"updated_at", json::member(*sheet, "updated_at")},
                             {"sheet_json", json::member(*sheet, "sheet_json")}});
    }
    return items;
}

} // namespace rurevuru::server
