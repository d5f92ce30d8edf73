#pragma once

#include "fake_http.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rurevuru::test {

struct FakeUser
{
    std::int64_t id = 0;
    QString uuid;
    QString email;
    QString username;
    QString password;
    QString createdAt = QStringLiteral("2024-01-15T09:30:00.000Z");

    Json toJson() const;
};

// The service behind the fake server: accounts, sessions and each account's data
// kept in memory, so that what a push sends comes back in the next pull. It answers
// every endpoint of the desktop interface the way the real service does.
class FakeService
{
public:
    explicit FakeService(QString siteRoot = {});

    void setSiteRoot(QString siteRoot) { m_siteRoot = std::move(siteRoot); }
    ScriptedReply handle(const RecordedRequest& request);

    // Accounts and sessions.
    FakeUser addUser(const QString& email, const QString& username, const QString& password);
    QString issueToken(const QString& userUuid); // a session as a sign-in would open it
    void revokeAllTokens();
    bool isValidToken(const QString& token) const { return m_tokens.contains(token); }

    // The account's data as the next pull returns it (members of the snapshot).
    Json snapshotOf(const QString& userUuid) const;
    // Server-side lists a push cannot create.
    void setNotifications(const QString& userUuid, const Json& list);
    void setCampaignMembers(const QString& userUuid, const Json& list);
    void setShared(const QString& userUuid, const Json& shared);

    // Push entries whose key is listed are refused (ok false) and not stored. Keys are
    // the entity identifier, or "pins:all", "appearance:account", "pins_timer:account".
    void refuse(const QString& key) { m_refused.insert(key); }
    void clearRefusals() { m_refused.clear(); }

    void setCatalog(const Json& entries, const Json& favorites, const QString& revision);
    void setVersionReply(const Json& reply) { m_version = reply; }
    void setAttachment(const QString& id, const QByteArray& bytes, const QByteArray& contentType);
    QByteArray attachmentBytes(const QString& id) const { return m_attachments.value(id).bytes; }

    QList<Json> feedback() const { return m_feedback; }
    QList<Json> waitlist() const { return m_waitlist; }

private:
    struct Account
    {
        FakeUser user;
        Json appearance;                  // null until pushed
        Json pinsTimer;                   // null until pushed
        std::map<std::string, Json> rows; // "characters" etc. -> object keyed by uuid
        Json contacts = Json::object();
        Json pins = Json::array();
        Json notifications = Json::array();
        Json members = Json::array();
        Json shared;
    };
    struct Attachment
    {
        QByteArray bytes;
        QByteArray contentType;
    };

    Account* accountOf(const RecordedRequest& request);
    Account* accountByUuid(const QString& uuid);
    const Account* accountByUuid(const QString& uuid) const;

    ScriptedReply me(const RecordedRequest& request);
    ScriptedReply login(const RecordedRequest& request);
    ScriptedReply logout(const RecordedRequest& request);
    ScriptedReply forgot(const RecordedRequest& request);
    ScriptedReply waitlistJoin(const RecordedRequest& request);
    ScriptedReply feedbackSend(const RecordedRequest& request);
    ScriptedReply push(const RecordedRequest& request);
    ScriptedReply pull(const RecordedRequest& request);
    ScriptedReply catalog(const RecordedRequest& request);
    ScriptedReply attachment(const RecordedRequest& request);

    Json pushEntities(Account& account, const char* member, const Json& entries);
    Json pushContacts(Account& account, const Json& entries);
    Json pushShares(Account& account, const Json& entries);
    Json pushNotifications(Account& account, const Json& entries);
    Json storeMapImages(Json campaign);
    Json resultFor(const Json& entry, const QString& key);

    QString m_siteRoot;
    std::vector<Account> m_accounts;
    QHash<QString, QString> m_tokens; // token -> user uuid
    std::set<QString> m_refused;
    Json m_catalogEntries = Json::array();
    Json m_catalogFavorites = Json::array();
    QString m_catalogRevision = QStringLiteral("1");
    Json m_version;
    QHash<QString, Attachment> m_attachments;
    QList<Json> m_feedback;
    QList<Json> m_waitlist;
    int m_nextToken = 0;
    int m_nextAttachment = 0;
};

} // namespace rurevuru::test
