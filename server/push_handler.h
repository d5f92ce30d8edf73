#pragma once

#include "storage.h"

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

private:
    Json entities(const char* kind, Json& entries);
    Json contacts(const Json& entries);
    Json shares(const Json& entries);
    Json notifications(const Json& entries);
    Json single(const char* member, const Json& value);

    bool storeEntity(const QString& kind, const QString& uuid, Json& entry);
    Json storeMapImages(Json campaign);
    Json shareSheet(const Json& entry);
    bool noticeSentLately(const QString& sheet, const QString& recipientUuid);
    void dropUnusedPictures();
    void notify(const QString& userUuid, const QString& type, const QString& title, const QString& body);

    Service& m_service;
    Storage& m_storage;
    const AccountRecord& m_account;
};

} // namespace rurevuru::server
