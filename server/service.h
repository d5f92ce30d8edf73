#pragma once

#include "credentials.h"
#include "service_types.h"
#include "sign_in_throttle.h"
#include "storage.h"
#include "submission_limit.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>

namespace rurevuru {
class Clock;
class UuidSource;
} // namespace rurevuru

namespace rurevuru::server {

struct ServiceConfig
{
    QString siteRoot; // handed back by a sign-in as env.site_root
    int passwordIterations = credentials::kDefaultIterations;
    // Shared by the services of one server, so that guesses spread over its workers count
    // together; each service makes its own when none is given.
    std::shared_ptr<SignInThrottle> throttle = {};
    // Likewise for the rows each address adds through the requests that need no sign-in.
    std::shared_ptr<SubmissionLimit> submissions = {};
};

// The service behind every endpoint of the desktop interface: accounts, sessions, each
// account's data, the catalog, versions, attachments and what the public pages send in.
// One request at a time; each runs in one storage transaction, so a request that fails
// leaves nothing half-stored. A sign-in checks its password outside any transaction.
// Sessions end only by a sign-out or a new password: a client that is told to sign in
// again clears what it has not pushed yet, so a session must not lapse while unused.
class Service
{
public:
    // The clock and the UUID source default to the system's; given ones must outlive this.
    Service(Storage& storage, ServiceConfig config, const Clock* clock = nullptr,
            UuidSource* uuids = nullptr);
    ~Service();

    ServiceReply handle(const ServiceRequest& request);

    const ServiceConfig& config() const { return m_config; }
    void setSiteRoot(const QString& siteRoot) { m_config.siteRoot = siteRoot; }
    void setVersionReply(const Json& reply) { m_version = reply; }

    // Administration, outside any request. Each runs in its own transaction and throws
    // std::runtime_error with a message for a person when it cannot be done.
    AccountRecord addAccount(const QString& email, const QString& username, const QString& password);
    void setPassword(const QString& login, const QString& password); // also ends the account's sessions
    QByteArray openSession(const QString& userUuid);                 // as a sign-in would
    void endAllSessions();
    void setCatalog(const CatalogRecord& catalog);
    // A catalog is only ever replaced by setCatalog; this one is stored when there is none.
    void ensureCatalog(const CatalogRecord& catalog);
    void putAttachment(const QString& id, const QString& ownerUuid, const QByteArray& bytes,
                       const QByteArray& contentType);

    // The account whose session the token opens, or nothing.
    std::optional<QString> sessionAccount(const QByteArray& token);

    // Reads for tests and tools.
    bool isSessionOpen(const QByteArray& token) { return sessionAccount(token).has_value(); }
    Json snapshotOf(const QString& userUuid); // the members of a pull reply, without "ok"
    std::vector<Json> submissions(const QString& kind) { return m_storage.submissions(kind); }

    // Whether the requests since the last call read a megabyte or more of stored text, whose
    // memory is worth handing back to the system; asking clears it.
    bool takeLargeRead() { return std::exchange(m_readLarge, false); }

private:
    static constexpr std::int64_t kLargeReadBytes = 1024 * 1024;

    ServiceReply dispatch(const ServiceRequest& request);
    ServiceReply post(const ServiceRequest& request);
    // `picturesOf` is set to the account whose pictures a stored push may have left unused.
    ServiceReply dispatchPost(const ServiceRequest& request, Json body, QString* picturesOf);
    void dropUnusedPictures(const QString& userUuid);
    ServiceReply guardedCall(const ServiceRequest& request);
    std::optional<AccountRecord> caller(const ServiceRequest& request);
    const QString& unknownAccountHash();

    ServiceReply me(const ServiceRequest& request);
    ServiceReply login(const ServiceRequest& request);
    ServiceReply logout(const ServiceRequest& request);
    ServiceReply forgot(const ServiceRequest& request, const Json& body);
    ServiceReply waitlist(const ServiceRequest& request, const Json& body);
    std::optional<ServiceReply> overSubmissionLimit(const QString& kind, const ServiceRequest& request);
    ServiceReply feedback(const ServiceRequest& request, const Json& body);
    ServiceReply pull(const ServiceRequest& request);
    ServiceReply catalog(const ServiceRequest& request);
    ServiceReply attachment(const ServiceRequest& request);

    QString nowIso() const;
    std::int64_t nowMs() const;
    Json userJson(const AccountRecord& account) const;

    friend class PushHandler;
    friend class SnapshotBuilder;

    Storage& m_storage;
    ServiceConfig m_config;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<UuidSource> m_ownUuids;
    const Clock* m_clock;
    UuidSource* m_uuids;
    Json m_version;
    QString m_unknownAccountHash;
    bool m_readLarge = false;
};

} // namespace rurevuru::server
