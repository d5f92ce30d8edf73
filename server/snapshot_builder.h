#pragma once

#include "storage.h"

#include <functional>
#include <optional>
#include <string_view>

namespace rurevuru::server {

class Service;

// The account snapshot a pull answers with: what the account pushed, and the lists that
// follow from what other accounts pushed naming it (sheets shared with it, notifications).
class SnapshotBuilder
{
public:
    SnapshotBuilder(Service& service, const AccountRecord& account);

    using Sink = std::function<void(std::string_view)>;

    // The reply body of a pull: "ok" and the snapshot's members, as compact JSON. Stored
    // rows, and the parts of other accounts' sheets it carries, are copied into it as the
    // texts they were stored as. Before any of them is read, the reply's exact size is
    // handed to `sinkFor`, which gives where its bytes go, in order, or nothing, and then
    // the reply is not made: false.
    bool writeReply(const std::function<std::optional<Sink>(qint64 size)>& sinkFor);
    // The same in memory; its size is offered to `roomFor` (when given) first: nothing
    // when it has no room.
    std::optional<QByteArray> buildReply(const std::function<bool(qint64)>& roomFor = {});
    // The snapshot's members as a value.
    Json build();

private:
    // The reply as texts made here and stored texts to be copied in, each with its size.
    class Parts;

    void contacts(Parts& parts, const std::vector<ShareRecord>& outgoing,
                  const std::vector<ShareRecord>& incoming);
    // {uuid, name} of the owner's sheet, as an element of a contact's connection list.
    bool appendSheet(Parts& parts, bool first, const QString& ownerUuid, const QString& characterUuid);
    void outgoingSheets(Parts& parts, const std::vector<ShareRecord>& outgoing);
    void incomingSheets(Parts& parts, const std::vector<ShareRecord>& incoming);
    QString usernameOf(const QString& uuid);

    Service& m_service;
    Storage& m_storage;
    const AccountRecord& m_account;
};

} // namespace rurevuru::server
