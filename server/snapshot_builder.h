#pragma once

#include "storage.h"

#include <functional>
#include <optional>

namespace rurevuru::server {

class Service;

// The account snapshot a pull answers with: what the account pushed, and the lists that
// follow from what other accounts pushed naming it (sheets shared with it, notifications).
class SnapshotBuilder
{
public:
    SnapshotBuilder(Service& service, const AccountRecord& account);

    // The reply body of a pull: "ok" and the snapshot's members, as compact JSON. Stored
    // rows are copied into it as the texts they were stored as. Before they are read, the
    // reply's size is offered to `roomFor` (when given): nothing when it has no room.
    std::optional<QByteArray> buildReply(const std::function<bool(qint64)>& roomFor = {});
    // The snapshot's members as a value.
    Json build();

private:
    // One member of the reply: a text already encoded, or a stored list, whose rows go into
    // the reply as they were stored (the text is empty then, and `bytes` is what its rows
    // and their separators take).
    struct Member
    {
        const char* name;
        std::string text;
        qint64 bytes = 0;
    };

    Member rawList(const char* kind);
    static qint64 sizeOf(const Member& member);
    // The reply, in a buffer of `size` bytes taken at once.
    QByteArray joined(const std::string& user, const std::vector<Member>& members, qint64 size);
    Json contacts(const std::vector<ShareRecord>& outgoing, const std::vector<ShareRecord>& incoming);
    // Adds {uuid, name} of the owner's sheet to a contact's connection list.
    void appendSheet(Json& list, const QString& ownerUuid, const QString& characterUuid);
    Json outgoingSheets(const std::vector<ShareRecord>& outgoing);
    Json incomingSheets(const std::vector<ShareRecord>& incoming);
    QString usernameOf(const QString& uuid);

    Service& m_service;
    Storage& m_storage;
    const AccountRecord& m_account;
};

} // namespace rurevuru::server
