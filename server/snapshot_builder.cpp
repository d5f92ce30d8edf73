#include "snapshot_builder.h"

#include "member_spans.h"
#include "service.h"

#include <string_view>

namespace rurevuru::server {

namespace {

constexpr std::string_view kReplyHead = R"({"ok":true,"user":)";

QString textOf(const Json& value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

std::string quoted(const QString& text)
{
    return json::dumpCompact(Json(text.toStdString()));
}

// Some members of a stored document, as the texts a reply carries them as: each as it was
// stored, "null" for one it lacks (all of them, for a text that is not an object). False
// when there is no such document.
bool withMembers(Storage& storage, const QString& owner, const QString& kind, const QString& key,
                 const std::vector<std::string>& names,
                 const std::function<void(const std::vector<std::string_view>&)>& take)
{
    return storage.documentText(owner, kind, key, [&](std::string_view text) {
        const auto spans = memberSpans(text, names);
        std::vector<std::string_view> texts;
        for (std::size_t i = 0; i < names.size(); ++i)
            texts.push_back(spans && (*spans)[i] ? *(*spans)[i] : std::string_view("null"));
        take(texts);
    });
}

// What those texts take, each; nothing when there is no such document.
std::optional<std::vector<std::int64_t>> memberBytes(Storage& storage, const QString& owner,
                                                     const QString& kind, const QString& key,
                                                     const std::vector<std::string>& names)
{
    std::vector<std::int64_t> bytes;
    if (!withMembers(storage, owner, kind, key, names, [&](const std::vector<std::string_view>& texts) {
            for (const std::string_view text : texts)
                bytes.push_back(std::int64_t(text.size()));
        }))
        return std::nullopt;
    return bytes;
}

} // namespace

// A large account's pull runs to tens of megabytes: the reply is sized first, from the
// stored texts' lengths, and each stored text copied once into it, as a reply grown step by
// step and then converted is copied several times over, each time into freshly mapped
// memory. The stored texts themselves are read last, once there is room for them; the
// sheets shared with the account are copied the same way, never read into values.
class SnapshotBuilder::Parts
{
public:
    Parts(Storage& storage, const QString& account) : m_storage(storage), m_account(account) {}

    void text(std::string_view text)
    {
        if (m_parts.empty() || m_parts.back().kind != Kind::text)
            m_parts.push_back(Part(Kind::text));
        m_parts.back().between.front().append(text);
        m_parts.back().bytes += qint64(text.size());
    }

    // `,"kind":` and the account's stored list of that kind, its rows as stored.
    void list(const char* kind)
    {
        text(std::string(",\"") + kind + "\":");
        Part part(Kind::list);
        part.documentKind = QString::fromLatin1(kind);
        const qint64 rows =
            m_storage.documentTextBytes(m_account, part.documentKind); // a separator counted per row
        part.bytes = rows == 0 ? 2 : rows + 1; // the brackets, one separator fewer than rows
        m_parts.push_back(std::move(part));
    }

    // between[0], the first member's stored text, between[1], ... between[n]: members of a
    // stored document of `bytes` each (memberBytes).
    void members(const QString& owner, const QString& kind, const QString& key,
                 std::vector<std::string> names, std::vector<std::string> between,
                 const std::vector<std::int64_t>& bytes)
    {
        Part part(Kind::members);
        part.owner = owner;
        part.documentKind = kind;
        part.key = key;
        for (const std::string& text : between)
            part.bytes += qint64(text.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            part.bytes += bytes[i];
        part.names = std::move(names);
        part.between = std::move(between);
        m_parts.push_back(std::move(part));
    }

    // A stored document of the account as its text, copied in as it is; `absent` when there
    // is none.
    void document(const QString& kind, const QString& key, std::string_view absent)
    {
        const std::optional<std::int64_t> bytes = m_storage.documentTextLength(m_account, kind, key);
        if (!bytes)
            return text(absent);
        Part part(Kind::document);
        part.documentKind = kind;
        part.key = key;
        part.bytes = qint64(*bytes);
        m_parts.push_back(std::move(part));
    }

    qint64 size() const
    {
        qint64 size = 0;
        for (const Part& part : m_parts)
            size += part.bytes;
        return size;
    }

    // The reply, its bytes handed to `out` in order.
    void write(const Sink& out) const
    {
        for (const Part& part : m_parts) {
            switch (part.kind) {
            case Kind::text:
                out(part.between.front());
                break;
            case Kind::list:
                writeList(out, part.documentKind);
                break;
            case Kind::members:
                writeMembers(out, part);
                break;
            case Kind::document:
                writeDocument(out, part);
                break;
            }
        }
    }

private:
    enum class Kind { text, list, members, document };
    struct Part
    {
        explicit Part(Kind kind) : kind(kind) {}

        Kind kind;
        std::vector<std::string> between = {std::string()};
        qint64 bytes = 0;
        QString owner;
        QString documentKind;
        QString key;
        std::vector<std::string> names;
    };

    void writeList(const Sink& out, const QString& kind) const
    {
        // Each row goes straight from the store into the reply: holding a large list's rows
        // beside the reply doubled what a pull took, and past what the allocator keeps for
        // reuse each pull was given fresh pages for both, at a cost per page.
        out("[");
        bool first = true;
        m_storage.documentTexts(m_account, kind, [&](std::string_view row) {
            if (!first)
                out(",");
            first = false;
            out(row);
        });
        out("]");
    }

    void writeMembers(const Sink& out, const Part& part) const
    {
        const bool found = withMembers(m_storage, part.owner, part.documentKind, part.key, part.names,
                                       [&](const std::vector<std::string_view>& texts) {
                                           for (std::size_t i = 0; i < texts.size(); ++i) {
                                               out(part.between[i]);
                                               out(texts[i]);
                                           }
                                       });
        if (!found) // gone since it was sized, which one transaction does not allow: still JSON
            for (std::size_t i = 0; i < part.names.size(); ++i) {
                out(part.between[i]);
                out("null");
            }
        out(part.between.back());
    }

    void writeDocument(const Sink& out, const Part& part) const
    {
        const bool found = m_storage.documentText(m_account, part.documentKind, part.key,
                                                  [&](std::string_view text) { out(text); });
        if (!found) // gone since it was sized, which one transaction does not allow: still JSON
            out("null");
    }

    Storage& m_storage;
    const QString& m_account;
    std::vector<Part> m_parts;
};

SnapshotBuilder::SnapshotBuilder(Service& service, const AccountRecord& account)
    : m_service(service), m_storage(service.m_storage), m_account(account)
{}

// The account's own settings go into the reply as the texts they were stored as, like its
// lists: read into values first, one stored before their size was bounded cost many times
// its text on every pull, before the reply's room was asked for.
std::optional<QByteArray> SnapshotBuilder::buildReply(const std::function<bool(qint64)>& roomFor)
{
    QByteArray reply;
    const bool made = writeReply([&](qint64 size) -> std::optional<Sink> {
        if (roomFor && !roomFor(size))
            return std::nullopt;
        reply.reserve(qsizetype(size)); // taken at once, never copied as it grows
        return [&reply](std::string_view bytes) { reply.append(bytes.data(), qsizetype(bytes.size())); };
    });
    if (!made)
        return std::nullopt;
    return reply;
}

bool SnapshotBuilder::writeReply(const std::function<std::optional<Sink>(qint64)>& sinkFor)
{
    const QString account = QStringLiteral("account");
    const std::vector<ShareRecord> outgoing = m_storage.sharesFrom(m_account.uuid);
    const std::vector<ShareRecord> incoming = m_storage.sharesTo(m_account.uuid);

    Parts parts(m_storage, m_account.uuid);
    parts.text(kReplyHead);
    std::string user = json::dumpCompact(m_service.userJson(m_account));
    user.pop_back(); // its closing brace: the appearance may follow
    parts.text(user);
    if (m_storage.hasDocument(m_account.uuid, account, QStringLiteral("appearance"))) {
        parts.text(R"(,"appearance":)");
        parts.document(account, QStringLiteral("appearance"), "null");
    }
    parts.text("}");
    parts.list("characters");
    parts.list("campaigns");
    // Seats at a campaign never travel in a push, so there are none to give back.
    parts.text(R"(,"campaign_members":[])");
    parts.list("npcs");
    parts.list("calendar_sessions");
    parts.text(R"(,"entity_pins":)");
    parts.document(account, QStringLiteral("entity_pins"), "[]");
    parts.text(R"(,"contacts":)");
    contacts(parts, outgoing, incoming);
    parts.text(R"(,"shared":{"incoming_sheets":)");
    incomingSheets(parts, incoming);
    parts.text(R"(,"outgoing_sheets":)");
    outgoingSheets(parts, outgoing);
    parts.text(R"(,"joined_campaigns":[],"owned_campaigns":[]})");
    parts.list("notifications");
    if (m_storage.hasDocument(m_account.uuid, account, QStringLiteral("pins_timer"))) {
        parts.text(R"(,"pins_timer":)");
        parts.document(account, QStringLiteral("pins_timer"), "null");
    }
    parts.text("}");
    const std::optional<Sink> sink = sinkFor(parts.size());
    if (!sink)
        return false;
    parts.write(*sink);
    return true;
}

Json SnapshotBuilder::build()
{
    Json snapshot = json::parse(buildReply()->toStdString());
    snapshot.erase("ok");
    return snapshot;
}

QString SnapshotBuilder::usernameOf(const QString& uuid)
{
    const std::optional<AccountRecord> account = m_storage.accountByUuid(uuid);
    return account ? account->username : QString();
}

// Each contact lists the sheets shared between the two accounts, either way.
void SnapshotBuilder::contacts(Parts& parts, const std::vector<ShareRecord>& outgoing,
                               const std::vector<ShareRecord>& incoming)
{
    parts.text("[");
    bool firstContact = true;
    for (Json contact : m_storage.documents(m_account.uuid, QStringLiteral("contacts"))) {
        if (!contact.is_object())
            continue;
        const QString uuid = textOf(json::member(contact, "uuid"));
        const QString username = usernameOf(uuid);
        if (!username.isEmpty())
            contact["username"] = username.toStdString();
        for (const char* list : {"campaigns", "shared_out", "shared_in"})
            contact.erase(list);
        contact["campaigns"] = Json::array();
        std::string open = json::dumpCompact(contact);
        open.pop_back(); // its closing brace: the lists follow
        parts.text(firstContact ? "" : ",");
        firstContact = false;
        parts.text(open);
        parts.text(R"(,"shared_out":[)");
        bool first = true;
        for (const ShareRecord& share : outgoing)
            if (share.recipientUuid == uuid && appendSheet(parts, first, m_account.uuid, share.characterUuid))
                first = false;
        parts.text(R"(],"shared_in":[)");
        first = true;
        for (const ShareRecord& share : incoming)
            if (share.ownerUuid == uuid && appendSheet(parts, first, share.ownerUuid, share.characterUuid))
                first = false;
        parts.text("]}");
    }
    parts.text("]");
}

// A connection names the sheet as its owner keeps it now; a share of a sheet its owner has
// since deleted names nothing and is left out.
bool SnapshotBuilder::appendSheet(Parts& parts, bool first, const QString& ownerUuid,
                                  const QString& characterUuid)
{
    const QString characters = QStringLiteral("characters");
    const std::vector<std::string> names = {"name"};
    const std::optional<std::vector<std::int64_t>> bytes =
        memberBytes(m_storage, ownerUuid, characters, characterUuid, names);
    if (!bytes)
        return false;
    parts.members(
        ownerUuid, characters, characterUuid, names,
        {std::string(first ? "" : ",") + R"({"uuid":)" + quoted(characterUuid) + R"(,"name":)", "}"}, *bytes);
    return true;
}

void SnapshotBuilder::outgoingSheets(Parts& parts, const std::vector<ShareRecord>& outgoing)
{
    const QString characters = QStringLiteral("characters");
    const std::vector<std::string> names = {"name"};
    parts.text("[");
    bool first = true;
    for (const ShareRecord& share : outgoing) {
        const std::optional<std::vector<std::int64_t>> bytes =
            memberBytes(m_storage, m_account.uuid, characters, share.characterUuid, names);
        if (!bytes)
            continue;
        const QString username =
            share.recipientUuid.isEmpty() ? share.identity : usernameOf(share.recipientUuid);
        parts.members(
            m_account.uuid, characters, share.characterUuid, names,
            {std::string(first ? "" : ",") + R"({"uuid":)" + quoted(share.characterUuid) + R"(,"name":)",
             R"(,"shared_with_uuid":)" + quoted(share.recipient) + R"(,"shared_with_username":)" +
                 quoted(username) + R"(,"permission":)" + quoted(share.permission) + R"(,"shared_at":)" +
                 quoted(share.sharedAt) + "}"},
            *bytes);
        first = false;
    }
    parts.text("]");
}

// A sheet shared with this account arrives with the owner's current copy of it. Others
// may share any number of sheets with an account, so what their copies add to its pull is
// bounded: past that, a sheet is listed without its copy.
void SnapshotBuilder::incomingSheets(Parts& parts, const std::vector<ShareRecord>& incoming)
{
    const QString characters = QStringLiteral("characters");
    const std::vector<std::string> names = {"name", "updated_at", "sheet_json"};
    parts.text("[");
    bool first = true;
    std::int64_t copies = 0;
    for (const ShareRecord& share : incoming) {
        std::optional<std::vector<std::int64_t>> bytes =
            memberBytes(m_storage, share.ownerUuid, characters, share.characterUuid, names);
        if (!bytes)
            continue;
        copies += (*bytes)[2];
        std::vector<std::string> between = {
            std::string(first ? "" : ",") + R"({"uuid":)" + quoted(share.characterUuid) + R"(,"name":)",
            R"(,"owner_uuid":)" + quoted(share.ownerUuid) + R"(,"owner_username":)" +
                quoted(usernameOf(share.ownerUuid)) + R"(,"permission":)" + quoted(share.permission) +
                R"(,"shared_at":)" + quoted(share.sharedAt) + R"(,"updated_at":)"};
        if (copies <= std::int64_t(kMaxBodyBytes)) {
            between.insert(between.end(), {R"(,"sheet_json":)", "}"});
            parts.members(share.ownerUuid, characters, share.characterUuid, names, std::move(between),
                          *bytes);
        } else {
            between.push_back(R"(,"sheet_json":null})");
            bytes->pop_back();
            parts.members(share.ownerUuid, characters, share.characterUuid, {"name", "updated_at"},
                          std::move(between), *bytes);
        }
        first = false;
    }
    parts.text("]");
}

} // namespace rurevuru::server
