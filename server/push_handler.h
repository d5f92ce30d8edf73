#pragma once

#include "storage.h"

#include <map>
#include <optional>
#include <vector>

namespace rurevuru::server {

class Service;

// Stores one push payload of one account and builds its "results": one result per entry
// of each list, in order, and one for each of the single members.
class PushHandler
{
public:
    PushHandler(Service& service, const AccountRecord& account);

    // Takes the payload apart: its entries are moved into storage.
    Json run(Json payload);

    // Which of the account's pictures no campaign shows any more is read apart from the
    // push's write, after it: reading every hub of the account takes long, and no write
    // waits meanwhile. The revision tells the deletion whether a push stored campaigns in
    // between (which may show a picture again), so that it deletes nothing then.
    static std::int64_t campaignsRevision(Storage& storage, const QString& userUuid);
    // The account's pictures that no stored campaign shows; nothing when a hub cannot be
    // read within its limits (then no picture can be said to be unused). `bytesRead` grows
    // by the stored text read.
    static std::optional<std::vector<QString>> unusedPictures(Storage& storage, const QString& userUuid,
                                                              std::int64_t* bytesRead = nullptr);

private:
    Json entities(const char* kind, Json& entries);
    Json contacts(const Json& entries);
    Json shares(const Json& entries);
    Json notifications(const Json& entries);
    Json single(const char* member, const Json& value);

    bool storeEntity(const QString& kind, const QString& uuid, Json& entry);
    Json storeMapImages(Json campaign);
    Json shareSheet(const Json& entry);
    // The stored sheet's name as text; nothing when the account keeps no such sheet.
    std::optional<QString> sheetName(const QString& sheet);
    bool noticeSentLately(const QString& sheet, const QString& recipientUuid);
    void campaignsWritten();
    void notify(const QString& userUuid, const QString& type, const QString& title, const QString& body);

    Service& m_service;
    Storage& m_storage;
    const AccountRecord& m_account;
    std::map<QString, std::optional<QString>> m_sheetNames; // read once a push
};

} // namespace rurevuru::server
