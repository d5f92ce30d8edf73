#pragma once

#include "fake_http.h"
#include "server/memory_storage.h"
#include "server/service.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <set>

namespace rurevuru::test {

struct FakeUser
{
    std::int64_t id = 0;
    QString uuid;
    QString email;
    QString username;
    QString password;
    QString createdAt;

    Json toJson() const;
};

// The local server's service over memory storage, as the fake server plays it. The only
// thing added here is scripted refusal of push entries.
class FakeService
{
public:
    explicit FakeService(QString siteRoot = {});

    void setSiteRoot(const QString& siteRoot) { m_service.setSiteRoot(siteRoot); }
    ScriptedReply handle(const RecordedRequest& request);

    // Accounts and sessions.
    FakeUser addUser(const QString& email, const QString& username, const QString& password);
    QString issueToken(const QString& userUuid); // a session as a sign-in would open it
    void revokeAllTokens() { m_service.endAllSessions(); }
    bool isValidToken(const QString& token) { return m_service.isSessionOpen(token.toUtf8()); }

    // The account's data as the next pull returns it (members of the snapshot).
    Json snapshotOf(const QString& userUuid) { return m_service.snapshotOf(userUuid); }

    // Adds notifications for the account as other accounts' doings would, stored as given
    // (an item without "id" is kept under a key of its own).
    void setNotifications(const QString& userUuid, const Json& list);

    // Push entries whose key is listed are refused (ok false) and not stored. Keys are
    // the entity identifier, or "pins:all", "appearance:account", "pins_timer:account".
    void refuse(const QString& key) { m_refused.insert(key); }
    void clearRefusals() { m_refused.clear(); }

    void setCatalog(const Json& entries, const Json& favorites, const QString& revision);
    void setVersionReply(const Json& reply) { m_service.setVersionReply(reply); }
    void setAttachment(const QString& id, const QByteArray& bytes, const QByteArray& contentType,
                       const QString& ownerUuid);

    QList<Json> feedback() { return listOf(QStringLiteral("feedback")); }
    QList<Json> waitlist() { return listOf(QStringLiteral("waitlist")); }

    server::Service& service() { return m_service; }

private:
    ScriptedReply pushWithRefusals(const server::ServiceRequest& request);
    QList<Json> listOf(const QString& kind);

    server::MemoryStorage m_storage;
    server::Service m_service;
    std::set<QString> m_refused;
};

} // namespace rurevuru::test
