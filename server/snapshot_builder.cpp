#include "snapshot_builder.h"

#include "service.h"

#include <cstring>
#include <string_view>

namespace rurevuru::server {

namespace {

constexpr std::string_view kReplyHead = R"({"ok":true,"user":)";

QString textOf(const Json& value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

} // namespace

SnapshotBuilder::SnapshotBuilder(Service& service, const AccountRecord& account)
    : m_service(service), m_storage(service.m_storage), m_account(account)
{}

std::optional<QByteArray> SnapshotBuilder::buildReply(const std::function<bool(qint64)>& roomFor)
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

    // A large account's pull runs to tens of megabytes: the reply is sized first, from the
    // stored rows' lengths, and the rows copied once into it, as a reply grown step by step
    // and then converted is copied several times over, each time into freshly mapped
    // memory. The rows themselves are read last, once there is room for them.
    std::vector<Member> members;
    members.push_back(rawList("characters"));
    members.push_back(rawList("campaigns"));
    // Seats at a campaign never travel in a push, so there are none to give back.
    members.push_back({"campaign_members", "[]", {}});
    members.push_back(rawList("npcs"));
    members.push_back(rawList("calendar_sessions"));
    members.push_back({"entity_pins", json::dumpCompact(pins), {}});
    members.push_back({"contacts", json::dumpCompact(contacts(outgoing, incoming)), {}});
    members.push_back({"shared", json::dumpCompact(shared), {}});
    members.push_back(rawList("notifications"));
    if (std::optional<Json> timer = m_storage.document(m_account.uuid, account, QStringLiteral("pins_timer")))
        members.push_back({"pins_timer", json::dumpCompact(*timer), {}});
    const std::string userText = json::dumpCompact(user);
    qint64 size = qint64(kReplyHead.size() + userText.size()) + 1;
    for (Member& member : members) {
        if (member.text.empty())
            member.bytes = m_storage.documentTextBytes(m_account.uuid, QString::fromLatin1(member.name));
        size += sizeOf(member);
    }
    if (roomFor && !roomFor(size))
        return std::nullopt;
    return joined(userText, members, size);
}

qint64 SnapshotBuilder::sizeOf(const Member& member)
{
    return qint64(std::strlen(member.name)) + 4 + qint64(member.text.size()) + member.bytes;
}

QByteArray SnapshotBuilder::joined(const std::string& user, const std::vector<Member>& members, qint64 size)
{
    QByteArray reply;
    reply.reserve(qsizetype(size));
    reply.append(kReplyHead.data(), qsizetype(kReplyHead.size()));
    reply.append(user.data(), qsizetype(user.size()));
    for (const Member& member : members) {
        reply.append(",\"").append(member.name).append("\":");
        if (!member.text.empty()) {
            reply.append(member.text.data(), qsizetype(member.text.size()));
            continue;
        }
        // Each row goes straight from the store into the reply: holding a large list's rows
        // beside the reply doubled what a pull took, and past what the allocator keeps for
        // reuse each pull was given fresh pages for both, at a cost per page.
        reply.append('[');
        bool first = true;
        m_storage.documentTexts(m_account.uuid, QString::fromLatin1(member.name), [&](std::string_view row) {
            if (!first)
                reply.append(',');
            first = false;
            reply.append(row.data(), qsizetype(row.size()));
        });
        reply.append(']');
    }
    reply.append('}');
    return reply;
}

Json SnapshotBuilder::build()
{
    Json snapshot = json::parse(buildReply()->toStdString());
    snapshot.erase("ok");
    return snapshot;
}

SnapshotBuilder::Member SnapshotBuilder::rawList(const char* kind)
{
    return {kind, {}, {}}; // read once the reply has room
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
                appendSheet(sharedOut, m_account.uuid, share.characterUuid);
        Json sharedIn = Json::array();
        for (const ShareRecord& share : incoming)
            if (share.ownerUuid == uuid)
                appendSheet(sharedIn, share.ownerUuid, share.characterUuid);
        contact["campaigns"] = Json::array();
        contact["shared_out"] = sharedOut;
        contact["shared_in"] = sharedIn;
        rows.push_back(std::move(contact));
    }
    return rows;
}

// A connection names the sheet as its owner keeps it now; a share of a sheet its owner has
// since deleted names nothing and is left out.
void SnapshotBuilder::appendSheet(Json& list, const QString& ownerUuid, const QString& characterUuid)
{
    const std::optional<Json> sheet =
        m_storage.document(ownerUuid, QStringLiteral("characters"), characterUuid);
    if (!sheet)
        return;
    list.push_back(Json{{"uuid", characterUuid.toStdString()}, {"name", json::member(*sheet, "name")}});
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
